#pragma once

#include <cstddef>

namespace rb::rename {

// What a test or a benchmark watches or changes of the program's rename runs (the rename,
// an undo, a recovery), handed to the main window with its seams. The program itself
// hands none, and a run without one does what this base does.
class RunProbe {
 public:
  virtual ~RunProbe() = default;

  // After every rename carried out, with how many the run has done so far.
  virtual void renamed(size_t done) { (void)done; }
  // False: a rename run writes no journal (to measure what the journal costs).
  virtual bool keepsJournal() const { return true; }
};

}  // namespace rb::rename
