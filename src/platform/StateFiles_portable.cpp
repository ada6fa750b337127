// The state files through Qt alone. QSaveFile writes beside the file, flushes it to the
// disk and renames it into place; a folder cannot be flushed through Qt, nor an append,
// so those are as durable as the system makes them by itself.
#include "StateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

namespace rb::platform {

namespace {

int errnoOf(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::NoError:
      return 0;
    case QFileDevice::PermissionsError:
      return EACCES;
    case QFileDevice::ResourceError:
      return ENOSPC;
    case QFileDevice::OpenError:
      return ENOENT;
    default:
      return EIO;
  }
}

// What a failed open means, from what stands at the path.
int openErrno(const QString &path, QFileDevice::FileError error) {
  const QFileInfo folder(QFileInfo(path).path());
  if (!folder.exists()) return ENOENT;
  if (!folder.isDir()) return ENOTDIR;
  if (!folder.isWritable()) return EACCES;
  return errnoOf(error);
}

}  // namespace

// QSaveFile writes beside the file under its name and six characters of its own.
bool isInterruptedWrite(const QString &fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot > 0 && fileName.size() - dot == 7 && fileName.left(dot).contains(QLatin1Char('.'));
}

QString stateFolder() {
  const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg + QStringLiteral("/Renbanker");
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Renbanker/state");
}

FileResult writeDurably(const QString &path, const QByteArray &data) {
  QDir().mkpath(QFileInfo(path).path());
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return FileResult::fromErrno(openErrno(path, file.error()));
  if (file.write(data) != data.size() || !file.commit())
    return FileResult::fromErrno(errnoOf(file.error()) ? errnoOf(file.error()) : EIO);
  return FileResult::success();
}

FileResult appendDurably(const QString &path, const QByteArray &data) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
    return FileResult::fromErrno(file.exists() ? openErrno(path, file.error()) : ENOENT);
  if (file.write(data) != data.size() || !file.flush())
    return FileResult::fromErrno(errnoOf(file.error()) ? errnoOf(file.error()) : EIO);
  return FileResult::success();
}

// Qt offers no flush to the disk itself: what it writes is handed to the system at once.
FileResult flushToDisk(QFileDevice &file) {
  return file.flush() ? FileResult::success() : FileResult::fromErrno(EIO);
}

FileResult removeDurably(const QString &path) {
  QFile file(path);
  if (!file.exists()) return FileResult::fromErrno(ENOENT);
  if (!file.remove()) return FileResult::fromErrno(openErrno(path, file.error()));
  return FileResult::success();
}

}  // namespace rb::platform
