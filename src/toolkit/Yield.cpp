#include "Yield.h"

#include "RunGuard.h"

#include <QCoreApplication>

namespace rb {

void DoEvents() {
  QCoreApplication::processEvents(RunGuard::Running() ? QEventLoop::AllEvents
                                                      : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace rb
