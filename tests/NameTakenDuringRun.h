#pragma once

#include "FolderContents.h"
#include "RunHooks.h"

namespace rbtest {

// A file made under `name` in `dir` before the rename of number `at`, where the run may
// yield: a name the plan could not know of, which only the disk refuses, part-way
// through the run.
class NameTakenDuringRun {
 public:
  NameTakenDuringRun(const TestDir &dir, RunHooks &runs, const QString &name, int at) : m_runs(runs) {
    m_runs.beforeNumbering = [&dir, name, at, made = false](const rb::rename::RenameStep &step) mutable {
      if (made || step.number < at) return;
      made = true;
      dir.write(name, ContentFor(name));
    };
  }
  ~NameTakenDuringRun() { m_runs.beforeNumbering = {}; }
  NameTakenDuringRun(const NameTakenDuringRun &) = delete;
  NameTakenDuringRun &operator=(const NameTakenDuringRun &) = delete;

 private:
  RunHooks &m_runs;
};

}  // namespace rbtest
