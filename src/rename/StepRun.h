#pragma once

#include "RenameStep.h"
#include "platform/FolderHandle.h"

#include <QString>

#include <functional>
#include <set>
#include <vector>

namespace rb {
class JobDelegate;
}
namespace rb::platform {
class FolderHandle;
}

namespace rb::rename {

class RunProbe;

// Carries out the steps of a plan in the folder it was planned for, held open: each step
// one rename through the folder that never replaces anything. Before the steps that take
// a number the event loop is yielded to (the first time, then every few milliseconds)
// and, for the steps that show it, the notice is shown; now and then the folder is looked
// at again, so a folder moved or replaced meanwhile stops the run rather than being
// renamed in.
class StepRun {
 public:
  // What a failed rename does: a batch rename stops there (a Failure naming the file);
  // an undo or a recovery leaves the file where it is when its name is taken or it is
  // gone, and goes on with the others (any other failure stops it too).
  enum class OnFailure { Stop, LeaveFile };

  // `work` names the run in the message of a folder that went away: "変換", …; `ui` shows
  // the notice; `probe`, when given, hears of every rename.
  StepRun(const platform::FolderHandle &folder, JobDelegate &ui, QString work, RunProbe *probe);

  // Throws a Failure where the run stops. `beforeYield` runs before each step that takes a
  // number, whether it yields there or not.
  void run(const std::vector<RenameStep> &steps, OnFailure onFailure,
           const std::function<void(const RenameStep &)> &beforeYield = {});

  // `act` runs once, right after the first rename that gave a file another number (a
  // volume that renames by link and numbers the new name afresh).
  void whenRenumbered(std::function<void()> act) { m_whenRenumbered = std::move(act); }

  size_t done() const { return m_done; }                       // renames carried out
  const std::vector<Refusal> &left() const { return m_left; }  // files left (LeaveFile)
  bool wasLeft(int listIndex) const { return m_leftFiles.count(listIndex) != 0; }

 private:
  void checkFolder() const;

  const platform::FolderHandle &m_folder;
  JobDelegate &m_ui;
  QString m_work;
  RunProbe *m_probe;
  size_t m_done = 0;
  std::vector<Refusal> m_left;
  std::set<int> m_leftFiles;
  std::function<void()> m_whenRenumbered;
};

}  // namespace rb::rename
