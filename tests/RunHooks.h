#pragma once

#include "rename/RunProbe.h"

#include <functional>

namespace rbtest {

// A window's rename runs (the rename, an undo, a recovery) as a test watches them: what it
// wants done after each rename, with how many the run has done.
struct RunHooks : rb::rename::RunProbe {
  std::function<void(size_t done)> afterRename;
  void renamed(size_t done) override {
    if (afterRename) afterRename(done);
  }
};

}  // namespace rbtest
