#pragma once

#include <QFile>
#include <QString>

namespace rbtest {

// Whether something is mounted at `path` now, as the kernel's table of this process says.
inline bool IsMountedAt(const QString &path) {
  QFile mounts(QStringLiteral("/proc/self/mounts"));
  if (!mounts.open(QIODevice::ReadOnly)) return false;
  return mounts.readAll().contains(' ' + QFile::encodeName(path) + ' ');
}

}  // namespace rbtest
