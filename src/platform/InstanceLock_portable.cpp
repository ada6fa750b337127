// The instance lock as a QLockFile, for systems without an OS-specific file of their own.
// The file outlives a crash, but it records the process; tryLock() removes a lock whose
// process is gone (or is another program by now), so a crashed instance never blocks.
#include "InstanceLock.h"

#include "FileSystem.h"
#include "NativePath.h"
#include "Volumes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace rb::platform {

struct InstanceLock::Impl {
  explicit Impl(const QString &path) : file(path) {}
  QLockFile file;
};

namespace {

QString lockPath(const QString &name) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QString user;
  if (dir.isEmpty()) {
    // The temporary folder may be shared by all users: the lock names its user.
    dir = QDir::tempPath();
    user = QLatin1Char('-') +
           QString::fromLatin1(
               QCryptographicHash::hash(homeFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
  }
  QDir().mkpath(dir);
  return NativePath::fromText(dir).joined(encodePath(name + user + QStringLiteral(".lock"))).text();
}

}  // namespace

InstanceLock::InstanceLock(const QString &name) : d(std::make_unique<Impl>(lockPath(name))) {
  // Held for hours: only a dead owner makes the lock stale, never its age.
  d->file.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;  // QLockFile removes the file it holds

QString InstanceLock::path() const { return d->file.fileName(); }

bool InstanceLock::acquire() {
  if (d->file.isLocked()) return true;
  if (d->file.tryLock(0)) return true;
  // No place for a lock: better to start than to refuse wrongly.
  return d->file.error() != QLockFile::LockFailedError;
}

}  // namespace rb::platform
