// The parts of the volumes that every platform layer shares.
#include "Volumes.h"

#include <QDir>

namespace rb::platform {

QString homeFolder() { return QDir::cleanPath(QDir::homePath()); }

}  // namespace rb::platform
