#include "CopyBatch.h"

#include "FileSystem_unix.h"
#include "UnixFiles.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <thread>

namespace rb::platform {

using namespace unix_files;

namespace {

qint64 nowNs() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Steps of about 50 ms whatever the disk's speed, so a cancel is seen within a tenth of a
// second on a fast disk and a slow memory card alike.
class Pacer {
 public:
  explicit Pacer(qint64 largest) : m_largest(largest) {}
  qint64 step() const { return m_step; }
  void took(qint64 ns) {
    if (ns < 20000000 && m_step < m_largest)
      m_step *= 2;
    else if (ns > 50000000 && m_step > Smallest)
      m_step /= 2;
  }

 private:
  static constexpr qint64 Smallest = 64 << 10;
  qint64 m_largest;
  qint64 m_step = 1 << 20;
};

// Writes the copy out while it is being made: each step starts the disk on what was just
// written and waits for the step before, so the closing flush is short (a cancel is not
// stuck behind a gigabyte of cached data) and copying and writing overlap.
class Writeback {
 public:
  explicit Writeback(int fd) : m_fd(fd) {}
  void wrote(qint64 end) {
    ::sync_file_range(m_fd, m_started, end - m_started, SYNC_FILE_RANGE_WRITE);
    if (m_waited < m_started)
      ::sync_file_range(m_fd, m_waited, m_started - m_waited,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    m_waited = m_started;
    m_started = end;
  }

 private:
  int m_fd;
  qint64 m_started = 0, m_waited = 0;
};

bool rangeCopyUnsupported(int err) {
  return err == EXDEV || err == EINVAL || err == EOPNOTSUPP || err == ENOSYS || err == EBADF;
}

int writeAll(int fd, const char *data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size_t(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= n;
  }
  return 0;
}

// The bytes of `in` into `out`: a reflink where the file system shares blocks, else
// copy_file_range in the kernel, else read and write.
int copyData(int in, int out, qint64 size, TransferProgress *progress) {
  TransferProgress::startFile(progress, size);
  if (size > 0 && ::ioctl(out, FICLONE, in) == 0) {
    TransferProgress::add(progress, size);
    return 0;
  }
  qint64 done = 0;
  bool inKernel = true;
  Pacer pacer(8 << 20);
  Writeback writeback(out);
  QByteArray buffer;
  for (;;) {
    if (TransferProgress::cancelled(progress)) return ECANCELED;
    const qint64 started = nowNs();
    ssize_t n;
    if (inKernel) {
      n = ::copy_file_range(in, nullptr, out, nullptr, size_t(pacer.step()), 0);
      if (n < 0 && done == 0 && rangeCopyUnsupported(errno)) {
        inKernel = false;
        continue;
      }
      // Some file systems answer 0 for what they cannot do; the read below tells a real end.
      if (n == 0 && done < size) {
        inKernel = false;
        continue;
      }
    } else {
      const qint64 want = qMin<qint64>(pacer.step(), 4 << 20);
      if (buffer.size() < want) buffer.resize(want);
      n = ::read(in, buffer.data(), size_t(want));
      if (n > 0)
        if (const int err = writeAll(out, buffer.constData(), n)) return err;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    done += n;
    TransferProgress::add(progress, n);
    writeback.wrote(done);
    pacer.took(nowNs() - started);
  }
}

// A file system that cannot hold a property (FAT has no permission bits) is no failure.
bool notHeldHere(int err) { return err == EPERM || err == ENOTSUP || err == ENOSYS || err == EINVAL; }

int keepAttributes(int fd, const struct stat &source) {
  if (::fchmod(fd, source.st_mode & 0777) != 0 && !notHeldHere(errno)) return errno;
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (::futimens(fd, times) != 0 && !notHeldHere(errno)) return errno;
  return 0;
}

int flushData(int fd) {
  if (::fdatasync(fd) == 0) return 0;
  return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP ? 0 : errno;
}

// The copy being written in the target folder. Where the file system offers it the copy
// has no name until it is complete (a kill leaves nothing); elsewhere a hidden name of
// its own, removed again unless it was given its final name.
class PendingCopy {
 public:
  PendingCopy(UnixFd folder, const QByteArray &folderPath, const QByteArray &name)
      : m_folderFd(std::move(folder)), m_folder(m_folderFd.get()), m_folderPath(folderPath), m_target(name) {}
  ~PendingCopy() {
    m_fd.reset();  // closed before its name goes (see abandon)
    if (!m_temporary.isEmpty()) ::unlinkat(m_folder, m_temporary.constData(), 0);
  }
  PendingCopy(const PendingCopy &) = delete;
  PendingCopy &operator=(const PendingCopy &) = delete;

  int folder() const { return m_folder; }

  int create() {
    m_fd.reset(::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (m_fd.ok()) return 0;
    for (int k = 0; k < 1000; ++k) {
      const QByteArray name = temporaryName(k);
      m_fd.reset(::openat(m_folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
      if (m_fd.ok()) {
        m_temporary = name;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  int fd() const { return m_fd.get(); }

  // A cancelled copy without a name goes at once; closing it waits for the disk to
  // finish what it was writing, which the user who pressed "cancel" need not wait for. A
  // named one is closed first: FUSE keeps an open file that loses its name under a
  // hidden name of its own until it is closed.
  void abandon() {
    if (m_temporary.isEmpty() && m_fd.ok()) std::thread([fd = m_fd.release()] { ::close(fd); }).detach();
  }

  // Gives the complete copy its name: only a free one, or over the old file in one step.
  int commit(WhenTaken whenTaken) {
    if (m_temporary.isEmpty()) {
      if (whenTaken == WhenTaken::Refuse) return linkUnnamed(m_target);
      for (int k = 0; k < 1000 && m_temporary.isEmpty(); ++k) {
        const QByteArray name = temporaryName(k);
        const int err = linkUnnamed(name);
        if (err == 0)
          m_temporary = name;
        else if (err != EEXIST)
          return err;
      }
      if (m_temporary.isEmpty()) return EEXIST;
    }
    int err = whenTaken == WhenTaken::Refuse ? renameNoReplaceAt(m_temporary, m_target) : replace();
    if (err == 0) m_temporary.clear();
    return err;
  }

 private:
  QByteArray temporaryName(int k) const {
    return ".renbanker-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(k) + ".part";
  }

  int linkUnnamed(const QByteArray &name) {
    if (::linkat(m_fd.get(), "", m_folder, name.constData(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return errno;
    // AT_EMPTY_PATH wants a privilege most users lack; /proc names the open file as well.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd.get());
    return ::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                                    : errno;
  }

  int renameNoReplaceAt(const QByteArray &from, const QByteArray &to) {
    return platform::renameNoReplaceAt({m_folder, m_folderPath}, from, to, true).systemCode;
  }

  // Some FUSE file systems refuse to rename over a name: the old file steps aside first
  // and comes back when the new one cannot take its place.
  int replace() {
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_target.constData()) == 0) return 0;
    if (errno != EEXIST && errno != ENOTEMPTY && errno != EPERM) return errno;
    const int first = errno;
    const QByteArray aside = m_temporary + ".old";
    if (::renameat(m_folder, m_target.constData(), m_folder, aside.constData()) != 0) return first;
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_target.constData()) != 0) {
      const int err = errno;
      ::renameat(m_folder, aside.constData(), m_folder, m_target.constData());
      return err;
    }
    ::unlinkat(m_folder, aside.constData(), 0);
    return 0;
  }

  UnixFd m_folderFd;
  int m_folder;
  QByteArray m_folderPath, m_target, m_temporary;
  UnixFd m_fd;
};

// fusefat stamps the current time on a rename: the open copy gets its time back.
void restoreTime(int fd, const struct stat &source) {
  struct stat now;
  if (::fstat(fd, &now) != 0) return;
  if (now.st_mtim.tv_sec == source.st_mtim.tv_sec && now.st_mtim.tv_nsec == source.st_mtim.tv_nsec) return;
  const timespec times[2] = {source.st_atim, source.st_mtim};
  ::futimens(fd, times);
}

// A link that crosses to another file system is made anew there, pointing where it did.
int moveLinkAcross(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(source.constData(), buf, sizeof buf);
  if (n < 0) return errno;
  const QByteArray pointsTo(buf, n);
  if (whenTaken == WhenTaken::Refuse) {
    if (::symlink(pointsTo.constData(), target.constData()) != 0) return errno;
  } else {
    const QByteArray temporary = target + ".renbanker-link";
    if (::symlink(pointsTo.constData(), temporary.constData()) != 0) return errno;
    if (::rename(temporary.constData(), target.constData()) != 0) {
      const int err = errno;
      ::unlink(temporary.constData());
      return err;
    }
  }
  return ::unlink(source.constData()) == 0 ? 0 : errno;
}

// Some FUSE file systems (fusefat) answer a full disk with EPERM; when the volume has
// less room than the rest of the copy needs, that is what the refusal means.
int fullOrNot(int folder, int copy, qint64 size, int err) {
  struct statvfs volume;
  struct stat written;
  if (::fstatvfs(folder, &volume) != 0 || ::fstat(copy, &written) != 0) return err;
  const qint64 room = qint64(volume.f_bavail) * qint64(volume.f_frsize);
  return room < size - qint64(written.st_size) + qint64(volume.f_frsize) ? ENOSPC : err;
}

struct Waiting {
  int tag = 0;
  WhenTaken whenTaken = WhenTaken::Refuse;
  QByteArray source;
  struct stat sourceStat {};
  std::unique_ptr<PendingCopy> copy;  // null: done already (a link made anew), with `result`
  FileResult result;
  bool removeSource = false;
};

// Only the file that was copied, unchanged since, is removed.
int removeCopiedSource(const Waiting &w) {
  struct stat now;
  if (::lstat(w.source.constData(), &now) != 0) return errno;
  const struct stat &then = w.sourceStat;
  if (!sameIdentity(now, then) || now.st_size != then.st_size || now.st_mtim.tv_sec != then.st_mtim.tv_sec ||
      now.st_mtim.tv_nsec != then.st_mtim.tv_nsec)
    return EBUSY;
  return ::unlink(w.source.constData()) == 0 ? 0 : errno;
}

}  // namespace

struct CopyBatch::Impl {
  TransferProgress *progress = nullptr;
  std::vector<Waiting> waiting;
  qint64 bytes = 0;
};

CopyBatch::CopyBatch(TransferProgress *progress) : d(std::make_unique<Impl>()) { d->progress = progress; }

CopyBatch::~CopyBatch() {
  for (Waiting &w : d->waiting)
    if (w.copy) w.copy->abandon();
}

bool CopyBatch::full() const { return d->waiting.size() >= size_t(MaxFiles) || d->bytes >= MaxBytes; }
bool CopyBatch::empty() const { return d->waiting.empty(); }
bool CopyBatch::roomFor(qint64 bytes) const {
  return d->waiting.size() < size_t(MaxFiles) && d->bytes + bytes <= MaxBytes;
}

FileResult CopyBatch::add(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken, int tag,
                          bool removeSource) {
  Waiting w;
  w.tag = tag;
  w.whenTaken = whenTaken;
  w.source = source;
  w.removeSource = removeSource;
  if (removeSource) {
    // The source must be removable before anything is copied.
    if (::lstat(source.constData(), &w.sourceStat) != 0) return FileResult::fromErrno(errno);
    if (::access(split(source).folder.constData(), W_OK | X_OK) != 0) return FileResult::fromErrno(errno);
    if (S_ISLNK(w.sourceStat.st_mode)) {
      w.result = FileResult::fromErrno(moveLinkAcross(source, target, whenTaken));
      if (!w.result.ok()) return w.result;
      d->waiting.push_back(std::move(w));
      return FileResult::success();
    }
  }
  UnixFd in;
  struct stat st;
  if (const int err = openSource(source, in, st)) return FileResult::fromErrno(err);
  if (!removeSource) w.sourceStat = st;
  const Split t = split(target);
  UnixFd folder(::open(t.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return FileResult::fromErrno(errno);
  struct stat existing;
  if (::fstatat(folder.get(), t.name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    // The name is taken, by a dangling link too; a link to the source is the source.
    struct stat resolved;
    if (::fstatat(folder.get(), t.name.constData(), &resolved, 0) == 0 && sameIdentity(resolved, st))
      return resultOf(EALREADY);
    if (whenTaken == WhenTaken::Refuse) return FileResult::fromErrno(EEXIST);
    if (S_ISDIR(existing.st_mode)) return FileResult::fromErrno(EISDIR);
  } else if (errno != ENOENT) {
    return FileResult::fromErrno(errno);
  }
  auto copy = std::make_unique<PendingCopy>(std::move(folder), t.folder, t.name);
  if (const int err = copy->create()) return FileResult::fromErrno(err);
  int err = copyData(in.get(), copy->fd(), qint64(st.st_size), d->progress);
  if (err == 0) err = keepAttributes(copy->fd(), st);
  if (err == EPERM || err == EACCES) err = fullOrNot(copy->folder(), copy->fd(), qint64(st.st_size), err);
  if (err) {
    copy->abandon();
    return FileResult::fromErrno(err);
  }
  w.copy = std::move(copy);
  d->bytes += qint64(st.st_size);
  d->waiting.push_back(std::move(w));
  return FileResult::success();
}

std::vector<CopyBatch::Done> CopyBatch::flush() {
  std::vector<Done> done;
  std::vector<Waiting> waiting;
  waiting.swap(d->waiting);
  d->bytes = 0;
  // All the data first: the first flush waits for the disk, the later ones find their
  // data written already and share its journal commit.
  for (Waiting &w : waiting)
    if (w.copy && w.result.ok()) w.result = FileResult::fromErrno(flushData(w.copy->fd()));
  std::vector<int> folders;  // of the named copies whose sources go
  for (Waiting &w : waiting) {
    Done r{w.tag, w.result, !w.copy && w.result.ok()};
    if (w.copy && r.result.ok()) {
      r.result = FileResult::fromErrno(w.copy->commit(w.whenTaken));
      r.named = r.result.ok();
      if (r.named) restoreTime(w.copy->fd(), w.sourceStat);
      if (r.named && w.removeSource) folders.push_back(w.copy->folder());
    }
    if (w.copy && !r.named) w.copy->abandon();
    done.push_back(r);
  }
  // The new names are on the disk before the old files go.
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (int folder : folders) ::fsync(folder);
  for (size_t i = 0; i < waiting.size(); ++i) {
    if (!waiting[i].removeSource || !waiting[i].copy || !done[i].named) continue;
    const int err = removeCopiedSource(waiting[i]);
    if (err == 0) continue;
    done[i].result = FileResult::fromErrno(err);
    if (err == EBUSY) done[i].result.error = FileError::SourceChanged;
  }
  return done;
}

}  // namespace rb::platform
