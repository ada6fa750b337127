#include "BatchRename.h"

#include "HenkancyuNotice.h"
#include "InSlices.h"
#include "JournalRun.h"
#include "JournalStore.h"
#include "StepRun.h"
#include "TemporaryName.h"
#include "platform/FileSystem.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/MainFormState.h"
#include "toolkit/MessageSink.h"
#include "toolkit/RunGuard.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/TextBox.h"

#include <QScopeGuard>

#include <thread>

namespace rb::rename {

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
  for (int i = 0; i < count; ++i)
    r.files.push_back({QString(), m_t.list.Selected(i), m_t.list.NativeName(i)});
  // The names the list shows, decoded as it decodes them; unselected files are never
  // renamed, so their names are not worth decoding.
  InSlices(r.files.size(), [&r](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
      if (r.files[i].selected) r.files[i].name = platform::decodeName(r.files[i].native);
  });
  return r;
}

PreparedRun BatchRename::Prepare(Refusals refusals) const {
  PreparedRun p;
  p.opened = p.folder.open(m_t.list.Path());
  // Whatever else the folder holds keeps its name: a file outside the list, a folder, a
  // link that leads nowhere. It is read while the plan forms the files' new names; unread,
  // the names are left for the disk to refuse.
  std::vector<FolderEntry> entries;
  std::thread reading;
  const auto read = qScopeGuard([&] {
    if (reading.joinable()) reading.join();
  });
  if (p.opened.ok()) reading = std::thread([&] { p.folder.readNames(entries); });
  p.request = Request();
  if (p.opened.ok()) p.request.rules = p.folder.nameRules();
  const auto entriesRead = [&] {
    if (!reading.joinable()) return;
    reading.join();
    p.request.entries = std::move(entries);
  };
  p.plan = PlanRename(p.request, refusals, entriesRead);
  entriesRead();
  return p;
}

bool BatchRename::Run() {
  // While it yields, the user's input goes nowhere: a folder change or a second run
  // started under it would rename files of another folder under this run's names.
  const RunGuard run(&m_t.mainWindow);
  if (!run.active()) return false;

  // The run works in the folder it planned for, held open: a folder moved, removed or
  // replaced under the same path while the run yields is noticed, never renamed in.
  const PreparedRun prepared = Prepare(Refusals::StopAtFirst);
  const RenamePlan &plan = prepared.plan;
  if (plan.startCurrentNumber) m_t.state.CurrentNumber = *plan.startCurrentNumber;
  if (plan.digitCount) m_t.state.DigitCount = *plan.digitCount;
  if (plan.destPath) m_t.state.DestPath = *plan.destPath;

  // Asked before anything else is said of the run: the files may be what is left of an
  // earlier one, and the user may rather put them right first.
  if ((!plan.steps.empty() || plan.refused) && !GoOnWithTemporaryNames(prepared)) return true;
  if (!plan.steps.empty() && !prepared.opened.ok())
    throw FolderFailure(prepared.opened, prepared.request.folder);
  Execute(prepared);
  if (plan.failure) throw *plan.failure;
  Close(plan);
  return true;
}

// Files still carrying the temporary names of a run that did not finish (the program
// killed, the power lost) would be numbered among the others in their present order and
// the old sequence lost: the user decides. Where the journal of that run knows them, it
// can be finished or taken back instead.
bool BatchRename::GoOnWithTemporaryNames(const PreparedRun &run) const {
  constexpr int ShownNames = 10;
  QStringList marked;
  std::vector<QByteArray> natives;
  for (const ListedFile &f : run.request.files) {
    if (!f.selected || !f.name.contains(TemporaryMark())) continue;
    if (natives.size() < ShownNames) marked << QStringLiteral("「%1」").arg(f.name);
    natives.push_back(f.native.isEmpty() ? platform::encodePath(f.name) : f.native);
  }
  if (natives.empty()) return true;
  const int count = int(natives.size());
  if (count > ShownNames) marked << QStringLiteral("ほか %1 件").arg(count - ShownNames);
  const std::optional<KnownRun> known =
      run.opened.ok() ? JournalRun::Knowing(run.folder, natives) : std::optional<KnownRun>();
  Question q;
  q.kind = QStringLiteral("temporaryNames");
  q.icon = MessageIcon::Warning;
  q.text = QStringLiteral(
               "次のファイルの名前には、変換の途中で使う一時的な名前の印「%1」が付いています。"
               "前の変換が途中で終わったときに残ったファイルかもしれません。\n%2\n")
               .arg(TemporaryMark(), marked.join(QLatin1Char('\n')));
  if (!known) {
    q.text += QStringLiteral(
        "このまま変換すると、これらのファイルにも今の並び順で番号を付けます。変換を続けますか？");
    q.answers = {Captions::Yes, Captions::No};
  } else {
    q.text += JournalRun::KnownRunText(*known) +
              QStringLiteral(
                  "\n\n続きを実行：その変換を最後まで行います（新しい変換はしません）。\n"
                  "元に戻す：その変換の前の名前に戻します（新しい変換はしません）。\n"
                  "はい：これらのファイルにも今の並び順で番号を付けて変換します。\n"
                  "いいえ：何もしません。");
    q.answers = {Captions::Continue, Captions::Undo, Captions::Yes, Captions::No};
  }
  q.enterAnswer = q.escapeAnswer = int(q.answers.size()) - 1;
  const Reply reply = m_t.messages.ask(&m_t.mainWindow, q);
  if (known && (reply.is(Captions::Continue) || reply.is(Captions::Undo))) {
    JournalRun({m_t.mainWindow, m_t.messages, m_t.notice, m_t.folderChanged})
        .Resume(*known, reply.is(Captions::Continue) ? JournalTarget::FinalNames : JournalTarget::OldNames);
    return false;
  }
  return reply.is(Captions::Yes);
}

void BatchRename::Execute(const PreparedRun &run) {
  const RenamePlan &plan = run.plan;
  // The journal reaches the disk before the first rename; without it the run does not start.
  QString journal;
  JournalRecord record;
  if (!plan.steps.empty() && !JournalStore::SwitchedOff()) {
    record = RecordRun(plan, run.request, run.folder);
    journal = JournalStore::Begin(record);
  }
  StepRun steps(run.folder, m_t.notice, QStringLiteral("変換"));
  const auto total = quint32(plan.steps.size());
  try {
    steps.run(plan.steps, StepRun::OnFailure::Stop,
              [this](const RenameStep &step) { m_t.state.CurrentNumber = step.number; });
  } catch (const Failure &stopped) {
    if (journal.isEmpty()) throw;
    JournalRun::EndStopped(journal, {true, quint32(steps.done()), total}, stopped);
  }
  if (journal.isEmpty()) return;
  JournalRun::EndDone(journal, record, {false, total, total});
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
