#pragma once

#include "JournalRun.h"
#include "RenamePlan.h"
#include "RunOrder.h"
#include "platform/FolderHandle.h"
#include "platform/WorkerPool.h"
#include "toolkit/Failure.h"

#include <optional>
#include <vector>

namespace rb {
class JobDelegate;
}

namespace rb::rename {

class RunProbe;
class TakenDates;

// What a rename run needs besides its request: the window's delegate (the run's guard
// holds its window; its questions and its notice), the numbering settings (the order the
// files take their numbers in is the request's: whether each picture's RAW and XMP files
// go along) and the dates read so far this session.
struct RenameJob {
  JobDelegate &ui;
  Companions companions = Companions::Alone;
  TakenDates *dates = nullptr;
  RunProbe *probe = nullptr;  // tests' and benchmarks' only
};

// The folder of a run opened, and its entries read on a worker thread while the window
// reads the rest of the request (the numbering row and the list): the handler
// starts it before it reads them.
class FolderReading {
 public:
  explicit FolderReading(const QString &folder);
  FolderReading(FolderReading &&) = delete;

  const platform::FolderHandle &folder() const { return m_folder; }
  const platform::FileResult &opened() const { return m_opened; }
  // Waits for the entries (once): what else the folder holds keeps its name.
  std::vector<FolderEntry> take(platform::FileResult &listed);

 private:
  platform::FolderHandle m_folder;
  platform::FileResult m_opened;
  std::vector<FolderEntry> m_entries;
  platform::FileResult m_listed;
  platform::PoolTask m_reading;  // last: it is joined before what it fills goes
};

// What a run ended with, for the window to write into its state and show: nothing of it
// is shown yet.
struct RenameOutcome {
  bool started = false;  // false: another long run was under way, and nothing was done
  // The state the run wrote as it went: the number reached, the digit count, the folder.
  std::optional<qint16> currentNumber;
  std::optional<qint32> digitCount;
  std::optional<QString> destPath;
  // Every step done: the start-number bar's new value, and the folder whose list is to be
  // read again.
  std::optional<int> nextStart;
  QString renamedFolder;
  // A recorded run finished or taken back instead (the temporary-names question): the
  // folders whose names it changed (the lists that show them are read again), then what
  // it has to tell.
  std::vector<QString> changedFolders;
  std::optional<JournalOutcome::Told> tell;
  std::optional<Failure> failure;  // what stopped the run, or what it could not do at its end
};

// A run as the window asks for it now, planned: the request, its folder held open (when
// it opened) and the plan. The preview shows it; the run carries it out.
struct PreparedRun {
  RenameRequest request;
  platform::FileResult opened;  // the folder, by the reading the run was prepared with
  RenamePlan plan;
};

// The batch rename of the right-hand list: plans the run the window asks for, writes its
// journal, then carries it out a step at a time, yielding to the event loop as it goes and
// showing the notice past number 50. It stops at the first failure; what is done stays
// done (and the journal knows it).
class BatchRename {
 public:
  explicit BatchRename(const RenameJob &job) : m_t(job) {}

  // The run of `request` in the folder `reading` opened (the request's folder).
  RenameOutcome Run(RenameRequest request, FolderReading &reading);

  // The request planned in the folder as it is now.
  PreparedRun Prepare(RenameRequest request, FolderReading &reading, Refusals refusals) const;

  // True while a long run is under way (its guard keeps the user's input away; a
  // nested start by code does nothing).
  static bool Running();

 private:
  void RunGuarded(RenameRequest request, FolderReading &reading, RenameOutcome &outcome);
  bool GoOnWithTemporaryNames(const PreparedRun &run, const FolderReading &reading,
                              RenameOutcome &outcome) const;
  void Execute(const PreparedRun &run, const FolderReading &reading, RenameOutcome &outcome);

  RenameJob m_t;
};

}  // namespace rb::rename
