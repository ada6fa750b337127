#include "FolderHandle.h"

#include "FileSystem_unix.h"
#include "MountTable_unix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>

namespace rb::platform {

struct FolderHandle::Impl {
  AtFolder at;
  FolderIdentity id;
  mutable std::optional<NameRules> rules;
  mutable std::optional<bool> numbersLast;  // by the volume, looked up once
  // What the first rename through the handle showed: 0 not known yet, 1 the file kept its
  // number, 2 it had another after (every rename of a volume goes the same way).
  mutable std::atomic<int> renameNumbers{0};
  // The volume refused RENAME_NOREPLACE once: it has none, and asking again would cost a
  // round trip a file on a network share (the kernel looks the new name up first).
  mutable std::atomic<bool> noFlag{false};

  ~Impl() {
    if (at.fd >= 0) ::close(at.fd);
  }
};

namespace {

// The magic numbers of statfs for the volumes whose names follow rules of their own.
constexpr decltype(statfs::f_type) MsdosMagic = 0x4d44;
constexpr decltype(statfs::f_type) ExfatMagic = 0x2011BAB0;
constexpr decltype(statfs::f_type) FuseMagic = 0x65735546;
constexpr decltype(statfs::f_type) CifsMagic = 0xFF534D42;
constexpr decltype(statfs::f_type) Smb2Magic = 0xFE534D42;

qint64 nanoseconds(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

}  // namespace

FolderHandle::FolderHandle() = default;
// Defaulted here and not in the header, since unique_ptr needs the complete Impl to delete it.
FolderHandle::~FolderHandle() = default;
FolderHandle::FolderHandle(FolderHandle &&other) noexcept = default;
FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept = default;

int maxPathBytes() { return PATH_MAX; }

FileResult FolderHandle::open(const QString &folder) {
  // Comes first, so a failed open leaves the handle closed rather than on the former folder.
  close();
  const QByteArray native = encodePath(folder);
  if (native.isEmpty()) return FileResult::fromErrno(ENOENT);
  // PATH_MAX counts the closing NUL, so a path of exactly that many bytes is already too long:
  // with 4096, the longest that passes is 4095.
  if (native.size() >= maxPathBytes()) return FileResult::fromErrno(ENAMETOOLONG);
  // A path descriptor: renames need the right to write in the folder, not to read it.
  const int fd = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FileResult::fromErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // Kept before close(), which may overwrite errno.
    const int err = errno;
    ::close(fd);
    return FileResult::fromErrno(err);
  }
  d = std::make_unique<Impl>();
  d->at = {fd, native};
  m_path = folder;
  // Taken from the descriptor, not from a second look at the path, so it is surely the folder
  // held.
  d->id = {quint64(st.st_dev), quint64(st.st_ino)};
  return FileResult::success();
}

void FolderHandle::close() {
  d.reset();
  m_path.clear();
}

FolderIdentity FolderHandle::identity() const { return d ? d->id : FolderIdentity{}; }

qintptr FolderHandle::nativeHandle() const { return d ? d->at.fd : -1; }

// The open descriptor keeps the folder's inode from being given to a new one, so an equal pair
// means the same folder even after a removal.
FolderState FolderHandle::state() const {
  if (!d) return FolderState::Gone;
  struct stat st;
  if (::stat(d->at.path.constData(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? FolderState::Gone : FolderState::Unreachable;
  if (!S_ISDIR(st.st_mode)) return FolderState::Gone;
  return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)} == d->id ? FolderState::Same
                                                                         : FolderState::Replaced;
}

FileResult FolderHandle::renameNoReplace(const QByteArray &from, const QByteArray &to) const {
  if (!d) return FileResult::fromErrno(EBADF);
  const bool withFlag = !d->noFlag.load(std::memory_order_relaxed);
  // The first rename that goes through tells for them all.
  if (d->renameNumbers.load(std::memory_order_relaxed) != 0)
    return renameNoReplaceAt(d->at, from, to, withFlag);
  RenameNotes notes;
  const FileResult r = renameNoReplaceAt(d->at, from, to, withFlag, &notes);
  if (notes.flagRefused) d->noFlag.store(true, std::memory_order_relaxed);
  if (r.ok()) d->renameNumbers.store(notes.renumbered ? 2 : 1, std::memory_order_relaxed);
  return r;
}

// On failure `out` is left as it was.
FileResult FolderHandle::stat(const QByteArray &name, EntryFacts &out, bool followLinks) const {
  if (!d) return FileResult::fromErrno(EBADF);
  struct stat st;
  if (::fstatat(d->at.fd, name.constData(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
    return FileResult::fromErrno(errno);
  out.isFile = S_ISREG(st.st_mode);
  out.isFolder = S_ISDIR(st.st_mode);
  out.isLink = S_ISLNK(st.st_mode);
  out.size = qint64(st.st_size);
  out.modifiedNs = nanoseconds(st.st_mtim);
  out.device = quint64(st.st_dev);
  out.inode = quint64(st.st_ino);
  return FileResult::success();
}

FileResult FolderHandle::readNames(std::vector<NamedEntry> &out) const {
  out.clear();
  if (!d) return FileResult::fromErrno(EBADF);
  const int fd = ::openat(d->at.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FileResult::fromErrno(errno);
  // Read in large blocks: a folder of 30,000 pictures, read while its run is planned, then
  // takes a few calls instead of a thousand.
  constexpr size_t Block = 1 << 20;
  const std::unique_ptr<char[]> block(new char[Block]);
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    out.reserve(std::min<size_t>(size_t(st.st_size) / 32, 1 << 20));
  int err = 0;
  for (;;) {
    const ssize_t n = ::getdents64(fd, block.get(), Block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : 0;
      break;
    }
    for (ssize_t at = 0; at < n;) {
      const auto *e = reinterpret_cast<const dirent64 *>(block.get() + at);
      at += e->d_reclen;
      const char *name = e->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      out.push_back({QByteArray(name), e->d_type == DT_DIR});
    }
  }
  ::close(fd);
  return FileResult::fromErrno(err);
}

FileResult FolderHandle::removeIfEmpty(const QByteArray &name) const {
  EntryFacts facts;
  if (const FileResult r = stat(name, facts); !r.ok()) return r;
  // stat() did not follow links, so a link to an empty file is refused here as well.
  if (!facts.isFile || facts.size != 0) return FileResult::fromErrno(ENOTEMPTY);
  if (::unlinkat(d->at.fd, name.constData(), 0) != 0) return FileResult::fromErrno(errno);
  return FileResult::success();
}

NameRules FolderHandle::nameRules() const {
  if (!d) return {};
  if (d->rules) return *d->rules;
  // The file system's magic number says most; only a FUSE volume sends the look on to
  // the mount table (and its boot sector), which costs a reading of the whole table.
  struct statfs fs {};
  // Stays Other when fstatfs fails, and the volume's own name limit is then asked for below.
  VolumeKind kind = VolumeKind::Other;
  if (::fstatfs(d->at.fd, &fs) == 0) {
    if (fs.f_type == MsdosMagic)
      kind = VolumeKind::Fat;
    else if (fs.f_type == ExfatMagic)
      kind = VolumeKind::ExFat;
    else if (fs.f_type == FuseMagic)
      kind = volumeKindOf(dev_t(d->id.device));
  }
  NameRules rules;
  if (kind != VolumeKind::Other) {
    rules = fatFamilyRules(kind);
  } else if (const long max = ::fpathconf(d->at.fd, _PC_NAME_MAX); max > 0) {
    // A result of -1 means no limit or an error; the default of 255 bytes then stands.
    rules.maxLength = int(qMin<long>(max, INT_MAX));
  }
  d->rules = rules;
  return rules;
}

bool FolderHandle::keepsFileNumbers() const {
  if (!d) return true;
  if (d->renameNumbers.load(std::memory_order_relaxed) == 2) return false;
  if (!d->numbersLast) {
    // Only the volumes that may not keep them send the look on to the mount table.
    struct statfs fs {};
    bool last = true;
    if (::fstatfs(d->at.fd, &fs) == 0) {
      if (fs.f_type == MsdosMagic || fs.f_type == ExfatMagic)
        last = false;
      else if (fs.f_type == FuseMagic || fs.f_type == CifsMagic || fs.f_type == Smb2Magic)
        last = fileNumbersLastOn(dev_t(d->id.device));
    }
    d->numbersLast = last;
  }
  return *d->numbersLast;
}

FileResult FolderHandle::readHead(const QByteArray &name, qsizetype bytes, QByteArray &out) const {
  out.clear();
  if (!d) return FileResult::fromErrno(EBADF);
  const int fd = ::openat(d->at.fd, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FileResult::fromErrno(errno);
  struct stat st;
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
  out.resize(bytes);
  qsizetype got = 0;
  while (err == 0 && got < bytes) {
    const ssize_t n = ::pread(fd, out.data() + got, size_t(bytes - got), off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  out.resize(err == 0 ? got : 0);
  return FileResult::fromErrno(err);
}

FileResult FolderHandle::flush() const {
  if (!d) return FileResult::fromErrno(EBADF);
  // The handle is a path descriptor, which fsync does not take.
  const int fd = ::openat(d->at.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FileResult::fromErrno(errno);
  // EINVAL: a file system that keeps no separate record of a folder (as StateFiles).
  const int err = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return FileResult::fromErrno(err);
}

}  // namespace rb::platform
