/*
 * Takes one request from a list of files to a checked set of clock corrections. The dates are read
 * under a run guard, grouped by camera and put to the user, and SetClocks works the settings that
 * come back into the corrections. An early return leaves the result without corrections, and only
 * a folder that fails to open adds a failure.
 */
#include "CameraClocks.h"

#include "ClockQuestions.h"
#include "TakenDates.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/MessageSink.h"
#include "toolkit/RunGuard.h"
#include "toolkit/Yield.h"

namespace rb::rename {

ClockAdjustResult CameraClocks::Adjust(const ClockAdjustRequest &request) {
  ClockAdjustResult result;
  std::vector<TakenDate> dates;
  {
    // The readers take a while on many files: the window paints meanwhile, its input waits.
    const RunGuard reading(m_ui.window());
    if (!reading.active()) return result;
    platform::FolderHandle folder;
    if (const platform::FileResult opened = folder.open(request.folder); !opened.ok()) {
      result.failure = FolderFailure(opened, request.folder);
      return result;
    }
    // The dates are declared outside this block because the guard and the folder handle end with
    // it: the dialog opens with neither held.
    dates = m_dates.Of(folder, request.names, [] { DoEvents(); });
  }
  std::vector<QString> names;
  names.reserve(request.names.size());
  for (const QByteArray &n : request.names) names.push_back(platform::decodeName(n));
  ClockRequest ask{CamerasOf(std::move(names), std::move(dates)), request.corrections};
  if (ask.files.cameras.empty()) {
    m_ui.messages().show(
        m_ui.window(),
        QStringLiteral("右の一覧のファイルには、撮ったカメラ（メーカーや機種）を記録した写真が"
                       "ありません。"),
        MessageIcon::Information, ClockTitle());
    return result;
  }
  const ClockReply reply = m_questions.askClocks(m_ui.window(), ask);
  if (!reply.ok) return result;
  // The settings name cameras by row, so they must be worked out against the same grouping the
  // dialog showed.
  ClockOutcome outcome = SetClocks(request.corrections, ask.files, reply.settings);
  if (!outcome.problem.isEmpty()) {
    m_ui.messages().show(m_ui.window(), outcome.problem + QStringLiteral("。時計合わせは変えていません"),
                         MessageIcon::Warning, ClockTitle());
    return result;
  }
  result.corrections = std::move(outcome.corrections);
  return result;
}

}  // namespace rb::rename
