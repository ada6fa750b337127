#pragma once

#include "FolderContents.h"
#include "toolkit/MainFormState.h"

#include <QTimer>

namespace rbtest {

// A file made under `name` in `dir` at the yield before the rename of number `at`: a name
// the plan could not know of, which only the disk refuses, part-way through the run.
class NameTakenDuringRun {
 public:
  NameTakenDuringRun(const TestDir &dir, const rb::MainFormState &state, const QString &name, int at) {
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [&dir, &state, name, at, this] {
      if (state.CurrentNumber < at) return;
      m_timer.stop();
      dir.write(name, ContentFor(name));
    });
    m_timer.start();
  }

 private:
  QTimer m_timer;
};

}  // namespace rbtest
