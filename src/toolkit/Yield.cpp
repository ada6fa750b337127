#include "Yield.h"

#include <QCoreApplication>

namespace rb {

void DoEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace rb
