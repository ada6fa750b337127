#pragma once

#include "rename/RenameStep.h"
#include "rename/RunProbe.h"

#include <functional>

namespace rbtest {

// A window's rename runs (the rename, an undo, a recovery) as a test watches them: what it
// wants done before each step that takes a number (where the run may yield), and after
// each rename, with how many the run has done; and the number of the step under way.
struct RunHooks : rb::rename::RunProbe {
  std::function<void(const rb::rename::RenameStep &step)> beforeNumbering;
  std::function<void(size_t done)> afterRename;
  int number = 0;  // of the last step that took a number
  void numbering(const rb::rename::RenameStep &step) override {
    number = step.number;
    if (beforeNumbering) beforeNumbering(step);
  }
  void renamed(size_t done) override {
    if (afterRename) afterRename(done);
  }
};

}  // namespace rbtest
