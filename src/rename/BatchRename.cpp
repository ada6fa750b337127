#include "BatchRename.h"

#include "HenkancyuNotice.h"
#include "platform/FileSystem.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderText.h"
#include "toolkit/MainFormState.h"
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
      r.files.push_back({m_t.list.List(i), true, m_t.list.IsFaithfulName(i)});
    else
      r.files.push_back({QString(), false, true});
  }
  return r;
}

bool BatchRename::Run() {
  // While it yields, the user's input goes nowhere: a folder change or a second run
  // started under it would rename files of another folder under this run's names.
  const RunGuard run(&m_t.mainWindow);
  if (!run.active()) return false;

  const RenamePlan plan = PlanRename(Request());
  if (plan.startCurrentNumber) m_t.state.CurrentNumber = *plan.startCurrentNumber;
  if (plan.digitCount) m_t.state.DigitCount = *plan.digitCount;
  if (plan.destPath) m_t.state.DestPath = *plan.destPath;

  Execute(plan);
  if (plan.failure) throw *plan.failure;
  Close(plan);
  return true;
}

void BatchRename::Execute(const RenamePlan &plan) {
  const QString folder = plan.destPath.value_or(QString());
  QElapsedTimer sinceRaise;
  for (const RenameStep &step : plan.steps) {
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
    const QString from = FullFileName(folder, step.from);
    const platform::FileResult r = platform::renameNoReplace(from, FullFileName(folder, step.to));
    if (!r.ok())
      throw Failure::fromFile(r, QStringLiteral("「%1」を「%2」に変更できません").arg(from, step.to));
  }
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
