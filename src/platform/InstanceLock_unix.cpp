#include "InstanceLock.h"

#include "FileSystem.h"
#include "NativePath.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rb::platform {

struct InstanceLock::Impl {
  QString path;
  int fd = -1;
};

InstanceLock::InstanceLock(const QString &name) : d(std::make_unique<Impl>()) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  d->path =
      NativePath::fromText(dir)
          .joined(encodePath(name + QLatin1Char('-') + QString::number(::getuid()) + QStringLiteral(".lock")))
          .text();
}

InstanceLock::~InstanceLock() {
  if (d->fd >= 0) ::close(d->fd);  // closing releases the flock
}

QString InstanceLock::path() const { return d->path; }

bool InstanceLock::acquire() {
  if (d->fd >= 0) return true;
  const int fd = ::open(QFile::encodeName(d->path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: better to start than to refuse wrongly
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  d->fd = fd;
  return true;
}

}  // namespace rb::platform
