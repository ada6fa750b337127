#pragma once

#include "FileResult.h"
#include "NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <cerrno>

// What the Unix files of the transfers share.
namespace rb::platform::unix_files {

// An open descriptor, closed when it goes.
class UnixFd {
 public:
  explicit UnixFd(int fd = -1) : m_fd(fd) {}
  ~UnixFd() { reset(); }
  UnixFd(const UnixFd &) = delete;
  UnixFd &operator=(const UnixFd &) = delete;
  UnixFd(UnixFd &&other) noexcept : m_fd(other.release()) {}
  UnixFd &operator=(UnixFd &&other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  int get() const { return m_fd; }
  bool ok() const { return m_fd >= 0; }
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

struct Split {
  QByteArray folder, name;
};

inline Split split(const QByteArray &path) {
  const NativePath p(path);
  return {p.parent().bytes(), p.name()};
}

inline bool sameIdentity(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens a regular file to read; a pipe or a device is refused without waiting on it.
inline int openSource(const QByteArray &path, UnixFd &fd, struct stat &st) {
  fd.reset(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) return errno;
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return 0;
}

// EALREADY stands for "the target is the source itself" inside the transfers.
inline FileResult resultOf(int err) {
  if (err == EALREADY) {
    FileResult r = FileResult::fromErrno(EEXIST);
    r.error = FileError::SameFile;
    return r;
  }
  return FileResult::fromErrno(err);
}

}  // namespace rb::platform::unix_files
