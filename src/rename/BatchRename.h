#pragma once

#include "RenamePlan.h"
#include "RunOrder.h"
#include "platform/FolderHandle.h"
#include "toolkit/Failure.h"

#include <functional>
#include <optional>

class QWidget;

namespace rb {
class MessageSink;
struct MainFormState;
}  // namespace rb

namespace rb::rename {

class HenkancyuNotice;
class RunProbe;
class TakenDates;

// What a rename run is given by the main window, and the state record it writes.
struct RenameTarget {
  QWidget &mainWindow;
  MainFormState &state;
  // The folder of the right-hand list, and the run the window asks for there (its
  // numbering row and list as they are when it is called). The folder's entries are read
  // while the request is.
  QString folder;
  std::function<RenameRequest()> request;
  HenkancyuNotice &notice;
  MessageSink &messages;  // the questions a run asks
  // After a recorded run was recovered instead (the temporary-names question): the lists
  // that show its folder are read again.
  std::function<void(const QString &folder)> folderChanged;
  RunProbe *probe = nullptr;  // tests' and benchmarks' only
  // The numbering settings (the order the files take their numbers in is the request's):
  // whether each picture's RAW and XMP files go along, and the dates read so far this
  // session.
  Companions companions = Companions::Alone;
  TakenDates *dates = nullptr;
};

// What a run ended with, for the window to show: nothing of it is shown yet.
struct RenameOutcome {
  bool started = false;  // false: another long run was under way, and nothing was done
  // Every step done: the start-number bar's new value, and the folder whose list is to be
  // read again.
  std::optional<int> nextStart;
  QString renamedFolder;
  std::optional<Failure> failure;  // what stopped the run, or what it could not do at its end
};

// A run as the window asks for it now, planned: the request, its folder held open (when
// it opened) and the plan. The preview shows it; the run carries it out.
struct PreparedRun {
  RenameRequest request;
  platform::FolderHandle folder;
  platform::FileResult opened;
  RenamePlan plan;
};

// The batch rename of the right-hand list: plans the run from the window, writes its
// journal, then carries it out a step at a time, yielding to the event loop as it goes and
// showing the notice past number 50. It stops at the first failure; what is done stays
// done (and the journal knows it).
class BatchRename {
 public:
  explicit BatchRename(const RenameTarget &target) : m_t(target) {}

  RenameOutcome Run();

  // The window's request planned in the folder as it is now.
  PreparedRun Prepare(Refusals refusals) const;

  // True while a long run is under way (its guard keeps the user's input away; a
  // nested start by code does nothing).
  static bool Running();

 private:
  void RunGuarded(RenameOutcome &outcome);
  bool GoOnWithTemporaryNames(const PreparedRun &run) const;
  void Execute(const PreparedRun &run);

  RenameTarget m_t;
};

}  // namespace rb::rename
