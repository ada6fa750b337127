#include "StepRun.h"

#include "RunProbe.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/NativePath.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderText.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/Yield.h"

#include <QElapsedTimer>

#include <utility>

namespace rb::rename {

namespace {

// Every file past 50 brings the notice to the front; more often than the eye can tell
// would only cost the window system's time.
constexpr qint64 RaiseIntervalMs = 200;

// The event loop is let in at most this often: the window answers as it does with a yield
// for every file, and a run of many small files does not pay for a yield each.
constexpr qint64 YieldIntervalMs = 4;

// A look at the folder's path costs a walk down the path (some microseconds, a tenth of a
// rename); more often than this it would only slow the run.
constexpr qint64 LookIntervalMs = 20;

}  // namespace

StepRun::StepRun(const platform::FolderHandle &folder, JobDelegate &ui, QString work, RunProbe *probe)
    : m_folder(folder), m_ui(ui), m_work(std::move(work)), m_probe(probe) {}

void StepRun::run(const std::vector<RenameStep> &steps, OnFailure onFailure,
                  const std::function<void(const RenameStep &)> &beforeYield) {
  const platform::NativePath folder = platform::NativePath::fromText(m_folder.path());
  QElapsedTimer sinceRaise, sinceLook, sinceYield;
  for (size_t i = 0; i < steps.size(); ++i) {
    const RenameStep &step = steps[i];
    if (!m_leftFiles.empty() && wasLeft(step.listIndex)) continue;
    if (step.yields()) {
      if (beforeYield) beforeYield(step);
      if (!sinceYield.isValid() || sinceYield.hasExpired(YieldIntervalMs)) {
        DoEvents();
        sinceYield.start();
      }
      if (m_probe) m_probe->numbering(step);
      if (step.showsNotice && (!m_ui.NoticeShown() || sinceRaise.hasExpired(RaiseIntervalMs))) {
        m_ui.ShowNotice();
        sinceRaise.start();
      }
    }
    // The renames go to the folder held, whatever happens at its path; the path is looked
    // at before the first, now and then during the run and after the last, so a folder
    // moved or replaced meanwhile is told and the run ends there, its closing steps
    // (which would list whatever folder stands at the path now) left undone.
    if (!sinceLook.isValid() || (step.yields() && sinceLook.hasExpired(LookIntervalMs))) {
      checkFolder();
      sinceLook.start();
    }
    const platform::FileResult r = m_folder.renameNoReplace(step.nativeFrom, step.nativeTo);
    if (!r.ok()) {
      // A rename that failed because the folder went from under the run says so.
      checkFolder();
      const Failure failure = Failure::fromFile(r, QStringLiteral("「%1」を「%2」に変更できません")
                                                       .arg(folder.joined(step.nativeFrom).text(), step.to));
      const bool leave =
          onFailure == OnFailure::LeaveFile &&
          (r.error == platform::FileError::AlreadyExists || r.error == platform::FileError::NotFound);
      if (!leave) throw failure;
      m_leftFiles.insert(step.listIndex);
      m_left.push_back({step.listIndex, failure.description()});
      continue;
    }
    ++m_done;
    if (m_whenRenumbered && !m_folder.keepsFileNumbers()) std::exchange(m_whenRenumbered, nullptr)();
    if (m_probe) m_probe->renamed(m_done);
  }
  if (sinceLook.isValid()) checkFolder();
}

void StepRun::checkFolder() const {
  const platform::FolderState state = m_folder.state();
  if (state == platform::FolderState::Same) return;
  const QString what =
      state == platform::FolderState::Replaced ? QStringLiteral("%1の途中で別のフォルダーに置き換えられた")
      : state == platform::FolderState::Gone ? QStringLiteral("%1の途中で移動または削除された")
                                             : QStringLiteral("%1の途中で確かめられなくなった");
  throw Failure(
      Failure::PathNotFound,
      QStringLiteral(
          "フォルダー「%1」が%2ため、%3を中止しました。ここまでに %4 件の名前を変更しました"
          "（そのフォルダーの中で、そのままです）。いま「%1」にあるフォルダーには手を付けていません")
          .arg(m_folder.path(), what.arg(m_work), m_work)
          .arg(m_done));
}

}  // namespace rb::rename
