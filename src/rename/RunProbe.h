#pragma once

#include <cstddef>

namespace rb::rename {

struct RenameStep;

// What a test watches of the program's rename runs (the rename, an undo, a recovery), and
// where it changes the folder under them, handed to the main window with its seams. The
// program itself hands none, and a run without one does what this base does; nothing here
// changes what a run does (a benchmark measures the journal through RunJournal itself).
class RunProbe {
 public:
  virtual ~RunProbe() = default;

  // Before each step that takes a number, where the run may yield to the event loop (the
  // state record shows the step's number already): where a test changes the folder
  // under the run.
  virtual void numbering(const RenameStep &step) { (void)step; }
  // After every rename carried out, with how many the run has done so far.
  virtual void renamed(size_t done) { (void)done; }
};

}  // namespace rb::rename
