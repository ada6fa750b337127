#include "StateFiles.h"

#include "FileSystem.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace rb::platform {

namespace {

int writeAll(int fd, const QByteArray &data) {
  const char *at = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    at += n;
    left -= n;
  }
  return 0;
}

// A rename or a removal reaches the disk only with the folder that names the file.
int syncFolderOf(const QByteArray &file) {
  const int fd = ::open(NativePath(file).parent().data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Some file systems cannot flush a folder (EINVAL): they keep no separate record of it.
  const int err = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return err;
}

// Data and the size it needs, then closed: a failed close is a failed write (NFS).
int flushAndClose(int fd) {
  int err = ::fdatasync(fd) != 0 && errno != EINVAL ? errno : 0;
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  return err;
}

// Makes the folder and those missing on the way (as mkpath, by the umask), each flushed
// into its parent: a power loss must not take the state folder, and the records in it,
// away again.
int makeFoldersDurably(const QByteArray &folder) {
  struct stat st;
  if (::stat(folder.constData(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (const QByteArray parent = NativePath(folder).parent().bytes(); parent != folder)
    if (const int err = makeFoldersDurably(parent); err != 0) return err;
  if (::mkdir(folder.constData(), 0777) != 0) return errno == EEXIST ? 0 : errno;
  return syncFolderOf(folder);
}

QString temporaryOf(const QString &path) {
  const QFileInfo info(path);
  return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
}

}  // namespace

bool isInterruptedWrite(const QString &fileName) {
  return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QStringLiteral(".tmp"));
}

QString stateFolder() {
  const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
  const QString base =
      !xdg.isEmpty() && QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/Renbanker");
}

FileResult writeDurably(const QString &path, const QByteArray &data) {
  const QByteArray native = encodePath(path);
  const QByteArray temporary = encodePath(temporaryOf(path));
  if (const int err = makeFoldersDurably(encodePath(QFileInfo(path).path())); err != 0)
    return FileResult::fromErrno(err);
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return FileResult::fromErrno(errno);
  int err = writeAll(fd, data);
  const int closed = flushAndClose(fd);
  if (err == 0) err = closed;
  if (err == 0 && ::rename(temporary.constData(), native.constData()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temporary.constData());
    return FileResult::fromErrno(err);
  }
  err = syncFolderOf(native);
  return err == 0 ? FileResult::success() : FileResult::fromErrno(err);
}

FileResult appendDurably(const QString &path, const QByteArray &data) {
  const int fd = ::open(encodePath(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return FileResult::fromErrno(errno);
  int err = writeAll(fd, data);
  const int closed = flushAndClose(fd);
  if (err == 0) err = closed;
  return err == 0 ? FileResult::success() : FileResult::fromErrno(err);
}

FileResult flushToDisk(QFileDevice &file) {
  if (!file.flush()) return FileResult::fromErrno(EIO);
  if (::fdatasync(file.handle()) != 0 && errno != EINVAL) return FileResult::fromErrno(errno);
  return FileResult::success();
}

FileResult removeDurably(const QString &path) {
  const QByteArray native = encodePath(path);
  if (::unlink(native.constData()) != 0) return FileResult::fromErrno(errno);
  const int err = syncFolderOf(native);
  return err == 0 ? FileResult::success() : FileResult::fromErrno(err);
}

}  // namespace rb::platform
