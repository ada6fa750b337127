#include "BatchRename.h"

#include "HenkancyuNotice.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/FolderText.h"
#include "toolkit/MainFormState.h"
#include "toolkit/MessageSink.h"
#include "toolkit/RunGuard.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/TextBox.h"
#include "toolkit/Yield.h"

#include <QElapsedTimer>

namespace rb::rename {

namespace {

// Every file past 50 brings the notice to the front; more often than the eye can tell
// would only cost the window system's time.
constexpr qint64 RaiseIntervalMs = 200;

// A look at the folder's path costs a walk down the path (some microseconds, a tenth of a
// rename); more often than this it would only slow the run.
constexpr qint64 LookIntervalMs = 20;

}  // namespace

bool BatchRename::Running() { return RunGuard::Running(); }

RenameRequest BatchRename::Request() const {
  RenameRequest r;
  r.head = m_t.head.Text();
  r.startText = m_t.start.Text();
  r.digitText = m_t.digits.Text();
  r.tail = m_t.tail.Text();
  r.extension = m_t.state.Extension;
  r.folder = m_t.list.Path();
  const int count = m_t.list.ListCount();
  r.files.reserve(size_t(count));
  // Unselected files are never touched: their names are not worth decoding.
  for (int i = 0; i < count; ++i) {
    if (m_t.list.Selected(i))
      r.files.push_back({m_t.list.List(i), true, m_t.list.NativeName(i)});
    else
      r.files.push_back({QString(), false, QByteArray()});
  }
  return r;
}

bool BatchRename::Run() {
  // While it yields, the user's input goes nowhere: a folder change or a second run
  // started under it would rename files of another folder under this run's names.
  const RunGuard run(&m_t.mainWindow);
  if (!run.active()) return false;

  // The run works in the folder it planned for, held open: a folder moved, removed or
  // replaced under the same path while the run yields is noticed, never renamed in.
  RenameRequest request = Request();
  platform::FolderHandle folder;
  const platform::FileResult opened = folder.open(request.folder);
  if (opened.ok()) request.rules = folder.nameRules();
  const RenamePlan plan = PlanRename(request);
  if (plan.startCurrentNumber) m_t.state.CurrentNumber = *plan.startCurrentNumber;
  if (plan.digitCount) m_t.state.DigitCount = *plan.digitCount;
  if (plan.destPath) m_t.state.DestPath = *plan.destPath;

  // Asked before anything else is said of the run: the files may be what is left of an
  // earlier one, and the user may rather put them right first.
  if ((!plan.steps.empty() || plan.refused) && !GoOnWithTemporaryNames(request)) return true;
  if (!plan.steps.empty() && !opened.ok()) throw FolderFailure(opened, request.folder);
  Execute(plan, folder);
  if (plan.failure) throw *plan.failure;
  Close(plan);
  return true;
}

// Files still carrying the temporary names of a run that did not finish (the program
// killed, the power lost) would be numbered among the others in their present order and
// the old sequence lost: the user decides.
bool BatchRename::GoOnWithTemporaryNames(const RenameRequest &request) const {
  constexpr int ShownNames = 10;
  QStringList marked;
  int count = 0;
  for (const ListedFile &f : request.files) {
    if (!f.selected || !f.name.contains(TemporaryMark())) continue;
    if (++count <= ShownNames) marked << QStringLiteral("「%1」").arg(f.name);
  }
  if (count == 0) return true;
  if (count > ShownNames) marked << QStringLiteral("ほか %1 件").arg(count - ShownNames);
  Question q;
  q.kind = QStringLiteral("temporaryNames");
  q.icon = MessageIcon::Warning;
  q.text = QStringLiteral(
               "次のファイルの名前には、変換の途中で使う一時的な名前の印「%1」が付いています。"
               "前の変換が途中で終わったときに残ったファイルかもしれません。\n%2\n"
               "このまま変換すると、これらのファイルにも今の並び順で番号を付けます。変換を続けますか？")
               .arg(TemporaryMark(), marked.join(QLatin1Char('\n')));
  q.answers = {Captions::Yes, Captions::No};
  q.enterAnswer = 1;
  q.escapeAnswer = 1;
  return m_t.messages.ask(&m_t.mainWindow, q).is(Captions::Yes);
}

void BatchRename::Execute(const RenamePlan &plan, const platform::FolderHandle &folder) {
  const QString shownFolder = plan.destPath.value_or(QString());
  QElapsedTimer sinceRaise, sinceLook;
  for (size_t done = 0; done < plan.steps.size(); ++done) {
    const RenameStep &step = plan.steps[done];
    if (step.yields()) {
      m_t.state.CurrentNumber = step.number;
      DoEvents();
      if (step.showsNotice) {
        if (!m_t.notice.isShown() || sinceRaise.hasExpired(RaiseIntervalMs)) {
          m_t.notice.Show();
          sinceRaise.start();
        }
      }
    }
    // The renames go to the folder held, whatever happens at its path; the path is looked
    // at before the first, now and then during the run and after the last, so a folder
    // moved or replaced meanwhile is told and the run ends there, its closing steps
    // (which would list whatever folder stands at the path now) left undone.
    if (done == 0 || (step.yields() && sinceLook.hasExpired(LookIntervalMs))) {
      checkFolder(folder, done);
      sinceLook.start();
    }
    const platform::FileResult r = folder.renameNoReplace(step.nativeFrom, step.nativeTo);
    if (!r.ok()) {
      // A rename that failed because the folder went from under the run says so.
      checkFolder(folder, done);
      throw Failure::fromFile(r, QStringLiteral("「%1」を「%2」に変更できません")
                                     .arg(FullFileName(shownFolder, step.from), step.to));
    }
  }
  if (!plan.steps.empty()) checkFolder(folder, plan.steps.size());
}

void BatchRename::checkFolder(const platform::FolderHandle &folder, size_t done) {
  const platform::FolderState state = folder.state();
  if (state == platform::FolderState::Same) return;
  const QString what =
      state == platform::FolderState::Replaced ? QStringLiteral("変換の途中で別のフォルダーに置き換えられた")
      : state == platform::FolderState::Gone ? QStringLiteral("変換の途中で移動または削除された")
                                             : QStringLiteral("変換の途中で確かめられなくなった");
  throw Failure(
      Failure::PathNotFound,
      QStringLiteral(
          "フォルダー「%1」が%2ため、変換を中止しました。ここまでに %3 件の名前を変更しました"
          "（そのフォルダーの中で、そのままです）。いま「%1」にあるフォルダーには手を付けていません")
          .arg(folder.path(), what)
          .arg(done));
}

void BatchRename::Close(const RenamePlan &plan) {
  const int next = *plan.nextStart;
  try {
    // The box shows the next number even when the bar is already there (a start number
    // typed by hand): the bar's Change does that work, so it is raised all the same.
    if (m_t.startBar.Value() == next)
      emit m_t.startBar.Change();
    else
      m_t.startBar.setValue(next);
  } catch (const Failure &f) {
    if (f.number() != Failure::InvalidPropertyValue) throw;
    const int lo = qMin(m_t.startBar.Min(), m_t.startBar.Max());
    const int hi = qMax(m_t.startBar.Min(), m_t.startBar.Max());
    throw Failure(Failure::InvalidPropertyValue,
                  QStringLiteral("変換は終わりましたが、次の開始番号 %1 は %2 から %3 の範囲外のため、"
                                 "開始番号に設定できません")
                      .arg(next)
                      .arg(lo)
                      .arg(hi));
  }
  m_t.list.Refresh();
  m_t.notice.Unload();
}

}  // namespace rb::rename
