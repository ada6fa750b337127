#include "FileSystem_unix.h"
#include "FileSystem.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace rb::platform {

QByteArray encodePath(const QString &path) { return QFile::encodeName(path); }

QString decodeName(const QByteArray &name) { return QFile::decodeName(name); }

namespace {

bool sameFile(const QByteArray &a, const QByteArray &b) {
  struct stat sa, sb;
  if (::lstat(a.constData(), &sa) != 0 || ::lstat(b.constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool lacksNoReplaceFlag(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP; }

// Claims the target with an exclusive create, then moves the file onto that empty claim.
// Interrupted in between, the file keeps its old name beside an empty one.
int renameThroughClaim(const QByteArray &from, const QByteArray &to) {
  const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  if (::rename(from.constData(), to.constData()) != 0) {
    const int err = errno;
    ::unlink(to.constData());
    return err;
  }
  return 0;
}

// For file systems without RENAME_NOREPLACE (network shares, some FUSE file systems):
// a hard link takes the new name atomically and only if it is free; where links are
// not offered either (FAT, exFAT), the name is claimed first.
int renameByLinkOrClaim(const QByteArray &from, const QByteArray &to) {
  if (::link(from.constData(), to.constData()) == 0) {
    if (::unlink(from.constData()) == 0) return 0;
    const int err = errno;
    ::unlink(to.constData());
    return err;
  }
  const int err = errno;
  if (err != EPERM && err != ENOTSUP && err != ENOSYS && err != EMLINK) return err;
  return renameThroughClaim(from, to);
}

int renameOnce(const QByteArray &from, const QByteArray &to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  return lacksNoReplaceFlag(err) ? renameByLinkOrClaim(from, to) : err;
}

QByteArray folderOf(const QByteArray &path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? QByteArray(".") : path.left(qMax<qsizetype>(slash, 1));
}

// A case-only change on a case-insensitive file system: the taken name is the file
// itself, and a rename onto it does nothing there. The file goes aside under a free
// name, then to the new one; when the new name still belongs to another file (a second
// link of the same file), it comes back.
int renameThroughAside(const QByteArray &from, const QByteArray &to) {
  const QByteArray stem = folderOf(from) + "/renbanker-" + QByteArray::number(qint64(::getpid())) + '-';
  QByteArray aside;
  int err = EEXIST;
  for (int k = 0; k < 100 && err == EEXIST; ++k) {
    aside = stem + QByteArray::number(k) + ".tmp";
    err = renameOnce(from, aside);
  }
  if (err != 0) return err;
  err = renameOnce(aside, to);
  if (err != 0) renameOnce(aside, from);
  return err;
}

FileResult finishRename(const QString &from, const QString &to, bool withFlag) {
  const QByteArray f = encodePath(from);
  const QByteArray t = encodePath(to);
  if (f == t) {
    struct stat st;
    return ::lstat(f.constData(), &st) == 0 ? FileResult::success() : FileResult::fromErrno(errno);
  }
  int err = withFlag ? renameOnce(f, t) : renameByLinkOrClaim(f, t);
  if (err == EEXIST && isCaseOnlyChange(from, to) && sameFile(f, t)) err = renameThroughAside(f, t);
  return err == 0 ? FileResult::success() : FileResult::fromErrno(err);
}

}  // namespace

FileResult renameNoReplace(const QString &from, const QString &to) { return finishRename(from, to, true); }

FileResult renameNoReplaceWithoutFlag(const QString &from, const QString &to) {
  return finishRename(from, to, false);
}

FileResult fileLength(const QString &path, qint64 &length) {
  struct stat st;
  if (::stat(encodePath(path).constData(), &st) != 0) return FileResult::fromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileResult::fromErrno(EISDIR);
  length = static_cast<qint64>(st.st_size);
  return FileResult::success();
}

FileResult checkFolder(const QString &folder) {
  const QByteArray p = encodePath(folder);
  struct stat st;
  if (::stat(p.constData(), &st) != 0) return FileResult::fromErrno(errno);
  if (!S_ISDIR(st.st_mode)) return FileResult::fromErrno(ENOTDIR);
  if (::access(p.constData(), R_OK | X_OK) != 0) return FileResult::fromErrno(errno);
  return FileResult::success();
}

namespace {

void fillStamp(const struct stat &st, FolderStamp &out) {
  out.device = qint64(st.st_dev);
  out.inode = qint64(st.st_ino);
  out.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  out.size = qint64(st.st_size);
}

}  // namespace

FileResult folderStamp(const QString &folder, FolderStamp &out) {
  struct stat st;
  if (::stat(encodePath(folder).constData(), &st) != 0) return FileResult::fromErrno(errno);
  fillStamp(st, out);
  return FileResult::success();
}

FileResult fileStamp(const QByteArray &nativePath, FileStamp &out) {
  struct stat st;
  if (::stat(nativePath.constData(), &st) != 0) return FileResult::fromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileResult::fromErrno(EISDIR);
  fillStamp(st, out);
  return FileResult::success();
}

FileResult openForReading(const QByteArray &nativePath, QFile &file, FileStamp &stamp) {
  const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileResult::fromErrno(errno);
  struct stat st;
  const int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err != 0) {
    ::close(fd);
    return FileResult::fromErrno(err);
  }
  fillStamp(st, stamp);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return FileResult::fromErrno(EIO);
  }
  return FileResult::success();
}

FileResult readFolder(const QString &folder, FolderEntries &out) {
  out.files.clear();
  out.folders.clear();
  const QByteArray p = encodePath(folder);
  const int dfd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return FileResult::fromErrno(errno);
  DIR *dir = ::fdopendir(dfd);
  if (!dir) {
    const int err = errno;
    ::close(dfd);
    return FileResult::fromErrno(err);
  }
  errno = 0;
  while (const dirent *e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;  // hidden, "." and ".."
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      if (::fstatat(dfd, e->d_name, &st, 0) != 0) continue;  // a dangling link lists nothing
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_REG)
      out.files.emplace_back(e->d_name);
    else if (type == DT_DIR)
      out.folders.emplace_back(e->d_name);
    errno = 0;
  }
  const int err = errno;
  ::closedir(dir);
  return FileResult::fromErrno(err);
}

}  // namespace rb::platform
