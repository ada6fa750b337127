#include "FileSystem_unix.h"

#include "ClaimRecord.h"
#include "FileSystem.h"
#include "NativePath.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <optional>

namespace rb::platform {

QByteArray encodePath(const QString &path) { return QFile::encodeName(path); }

QString decodeName(const QByteArray &name) { return QFile::decodeName(name); }

namespace {

bool lacksNoReplaceFlag(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP; }

// Claims the target with an exclusive create, then moves the file onto that empty claim.
// Interrupted in between, the file keeps its old name beside an empty one, which the
// claim record lets the next start remove.
int renameThroughClaim(const AtFolder &dir, const QByteArray &from, const QByteArray &to) {
  ClaimRecord::Claim claim(dir.fullName(to));
  const int fd = ::openat(dir.fd, to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  if (::renameat(dir.fd, from.constData(), dir.fd, to.constData()) != 0) {
    const int err = errno;
    ::unlinkat(dir.fd, to.constData(), 0);
    return err;
  }
  return 0;
}

// For file systems without RENAME_NOREPLACE: a hard link takes the new name atomically
// and only if it is free, then the old name goes; where links are not offered either
// (FAT, exFAT, an SFTP server without hardlink@openssh.com), the name is claimed first.
//
// Which volumes take which way:
// - local disks (ext4, btrfs, xfs, tmpfs) and FUSE file systems that pass the flag on:
//   RENAME_NOREPLACE, the file keeps its inode.
// - NFS, SMB: no flag; the link keeps the server's file and its number.
// - sshfs: the kernel's RENAME_NOREPLACE is refused (EINVAL, sshfs takes no flags), and
//   a plain rename is sent as posix-rename@openssh.com, which the server carries out as
//   rename(2) and so replaces a name taken meanwhile: never used here. A link goes as
//   hardlink@openssh.com and keeps the server's inode, but sshfs numbers its nodes by
//   path and gives the new name a new node number (and numbers them all anew on every
//   mount). The claim and a rename onto it would keep the node number until the next
//   mount only, at a third round trip and an empty file under the new name meanwhile;
//   the journal knows files there by their content instead (see FolderHandle).
//   SSH_FXP_RENAME, which OpenSSH's server carries out as a link and an unlink and so
//   never replaces, is what sshfs sends only to a server without posix-rename.
// - FAT, exFAT (kernel or FUSE): no links; the claim, then a rename onto it.
int renameByLinkOrClaim(const AtFolder &dir, const QByteArray &from, const QByteArray &to) {
  if (::linkat(dir.fd, from.constData(), dir.fd, to.constData(), 0) == 0) {
    if (::unlinkat(dir.fd, from.constData(), 0) == 0) return 0;
    const int err = errno;
    ::unlinkat(dir.fd, to.constData(), 0);
    return err;
  }
  const int err = errno;
  if (err != EPERM && err != ENOTSUP && err != ENOSYS && err != EMLINK) return err;
  return renameThroughClaim(dir, from, to);
}

int renameOnce(const AtFolder &dir, const QByteArray &from, const QByteArray &to, bool withFlag,
               RenameNotes *notes) {
  if (!withFlag) return renameByLinkOrClaim(dir, from, to);
  if (::renameat2(dir.fd, from.constData(), dir.fd, to.constData(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (!lacksNoReplaceFlag(err)) return err;
  if (notes) notes->flagRefused = true;
  return renameByLinkOrClaim(dir, from, to);
}

// A free name beside `from`, in the same folder.
QByteArray asideStem(const QByteArray &from) {
  const QByteArray own = "renbanker-" + QByteArray::number(qint64(::getpid())) + '-';
  const qsizetype slash = from.lastIndexOf('/');
  return slash < 0 ? own : from.left(slash + 1) + own;
}

// A case-only change on a case-insensitive file system: the taken name is the file
// itself, and a rename onto it does nothing there. The file goes aside under a free
// name, then to the new one; when the new name still belongs to another file (a second
// link of the same file, or another file on a volume where case counts), it comes back.
int renameThroughAside(const AtFolder &dir, const QByteArray &from, const QByteArray &to, bool withFlag,
                       RenameNotes *notes) {
  const QByteArray stem = asideStem(from);
  QByteArray aside;
  std::optional<ClaimRecord::Aside> record;
  int err = EEXIST;
  for (int k = 0; k < 100 && err == EEXIST; ++k) {
    aside = stem + QByteArray::number(k) + ".tmp";
    // Written down before the file moves, so a kill while it is aside is mended at the
    // next start.
    record.emplace(dir.fullName(from), dir.fullName(aside));
    err = renameOnce(dir, from, aside, withFlag, notes);
  }
  if (err != 0) return err;
  err = renameOnce(dir, aside, to, withFlag, notes);
  if (err != 0) renameOnce(dir, aside, from, withFlag, notes);
  return err;
}

bool caseOnlyChange(const QByteArray &from, const QByteArray &to) {
  if (from == to) return false;
  if (isFaithfulName(from) && isFaithfulName(to)) return isCaseOnlyChange(decodeName(from), decodeName(to));
  return from.compare(to, Qt::CaseInsensitive) == 0;
}

}  // namespace

QByteArray AtFolder::fullName(const QByteArray &name) const {
  return fd == AT_FDCWD ? name : NativePath(path).joined(name).bytes();
}

FileResult renameNoReplaceAt(const AtFolder &dir, const QByteArray &from, const QByteArray &to, bool withFlag,
                             RenameNotes *notes) {
  struct stat before;
  if (from == to || notes) {
    if (::fstatat(dir.fd, from.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0)
      return FileResult::fromErrno(errno);
    if (from == to) return FileResult::success();
  }
  int err = renameOnce(dir, from, to, withFlag, notes);
  // The kernel refuses a taken name before the file system is asked, and FUSE volumes
  // (FAT, exFAT) give each spelling of one name an inode of its own: whether the name is
  // the file's own spelling or another file's, only the move aside can tell.
  if (err == EEXIST && caseOnlyChange(from, to)) err = renameThroughAside(dir, from, to, withFlag, notes);
  if (err != 0) return FileResult::fromErrno(err);
  struct stat after;
  if (notes)
    notes->renumbered =
        ::fstatat(dir.fd, to.constData(), &after, AT_SYMLINK_NOFOLLOW) == 0 && after.st_ino != before.st_ino;
  return FileResult::success();
}

FileResult renameNoReplace(const QString &from, const QString &to) {
  return renameNoReplaceAt({}, encodePath(from), encodePath(to), true);
}

FileResult renameNoReplaceWithoutFlag(const QString &from, const QString &to) {
  return renameNoReplaceAt({}, encodePath(from), encodePath(to), false);
}

namespace {

FileResult nativeLength(const QByteArray &path, qint64 &length) {
  struct stat st;
  if (::stat(path.constData(), &st) != 0) return FileResult::fromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileResult::fromErrno(EISDIR);
  length = static_cast<qint64>(st.st_size);
  return FileResult::success();
}

}  // namespace

FileResult fileLength(const QString &path, qint64 &length) { return nativeLength(encodePath(path), length); }

FileResult fileLength(const QString &folder, const QByteArray &name, qint64 &length) {
  return nativeLength(NativePath::fromText(folder).joined(name).bytes(), length);
}

FileResult makeFolder(const QString &path) {
  // The permission bits are the user's umask, as for any folder the user makes.
  return FileResult::fromErrno(::mkdir(encodePath(path).constData(), 0777) == 0 ? 0 : errno);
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

FileResult fileStamp(const NativePath &file, FileStamp &out) {
  struct stat st;
  if (::stat(file.data(), &st) != 0) return FileResult::fromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileResult::fromErrno(EISDIR);
  fillStamp(st, out);
  return FileResult::success();
}

FileResult openForReading(const NativePath &path, QFile &file, FileStamp &stamp) {
  const int fd = ::open(path.data(), O_RDONLY | O_CLOEXEC);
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
  out = {};
  const QByteArray p = encodePath(folder);
  const int dfd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return FileResult::fromErrno(errno);
  DIR *dir = ::fdopendir(dfd);
  if (!dir) {
    const int err = errno;
    ::close(dfd);
    return FileResult::fromErrno(err);
  }
  for (;;) {
    // Only readdir's own failure may end the reading: errno is cleared right before it,
    // so a failed look at one entry never passes for a failure of the whole folder.
    errno = 0;
    const dirent *e = ::readdir(dir);
    if (!e) break;
    if (e->d_name[0] == '.') continue;  // hidden, "." and ".."
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      if (::fstatat(dfd, e->d_name, &st, 0) != 0) {
        const int err = errno;
        // A dangling link lists nothing; an entry that cannot be looked at is told.
        if (err != ENOENT || type == DT_UNKNOWN)
          out.unexamined.push_back({e->d_name, FileResult::fromErrno(err)});
        continue;
      }
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_REG)
      out.files.emplace_back(e->d_name);
    else if (type == DT_DIR)
      out.folders.emplace_back(e->d_name);
  }
  const int err = errno;
  ::closedir(dir);
  return FileResult::fromErrno(err);
}

}  // namespace rb::platform
