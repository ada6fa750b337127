// Loaded into a program with LD_PRELOAD, writes down the file calls that decide what a
// power loss leaves: every rename, link, unlink, folder made, and flush, in the order the
// program made them, one line each to the file named by RB_CALL_LOG:
//   "rename FROM TO", "link FROM TO", "unlink PATH", "mkdir PATH", "fsync PATH",
//   "fdatasync PATH"
// with full paths (a descriptor's own path for the flushes). Only calls that succeeded.
// The program is not changed: the calls go on to the C library as they came.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F>
F next(const char *name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string pathOfFd(int fd) {
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, size_t(n)) : std::string("?");
}

std::string pathAt(int dirfd, const char *name) {
  if (name[0] == '/') return name;
  if (dirfd == AT_FDCWD) {
    char cwd[PATH_MAX];
    return std::string(::getcwd(cwd, sizeof cwd) ? cwd : "?") + '/' + name;
  }
  return pathOfFd(dirfd) + '/' + name;
}

void note(const std::string &line) {
  static const int log = [] {
    const char *path = std::getenv("RB_CALL_LOG");
    return path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  }();
  if (log < 0) return;
  const std::string whole = line + '\n';
  const int saved = errno;
  if (::write(log, whole.data(), whole.size()) < 0) errno = saved;
  errno = saved;
}

}  // namespace

extern "C" {

int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned int flags) {
  static const auto real = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
  const std::string from = pathAt(olddirfd, oldpath), to = pathAt(newdirfd, newpath);
  const int r = real(olddirfd, oldpath, newdirfd, newpath, flags);
  if (r == 0) note("rename " + from + ' ' + to);
  return r;
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
  static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
  const std::string from = pathAt(olddirfd, oldpath), to = pathAt(newdirfd, newpath);
  const int r = real(olddirfd, oldpath, newdirfd, newpath);
  if (r == 0) note("rename " + from + ' ' + to);
  return r;
}

int rename(const char *oldpath, const char *newpath) {
  static const auto real = next<int (*)(const char *, const char *)>("rename");
  const std::string from = pathAt(AT_FDCWD, oldpath), to = pathAt(AT_FDCWD, newpath);
  const int r = real(oldpath, newpath);
  if (r == 0) note("rename " + from + ' ' + to);
  return r;
}

int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags) {
  static const auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
  const int r = real(olddirfd, oldpath, newdirfd, newpath, flags);
  if (r == 0) note("link " + pathAt(olddirfd, oldpath) + ' ' + pathAt(newdirfd, newpath));
  return r;
}

int unlinkat(int dirfd, const char *pathname, int flags) {
  static const auto real = next<int (*)(int, const char *, int)>("unlinkat");
  const std::string path = pathAt(dirfd, pathname);
  const int r = real(dirfd, pathname, flags);
  if (r == 0) note("unlink " + path);
  return r;
}

int unlink(const char *pathname) {
  static const auto real = next<int (*)(const char *)>("unlink");
  const std::string path = pathAt(AT_FDCWD, pathname);
  const int r = real(pathname);
  if (r == 0) note("unlink " + path);
  return r;
}

int mkdir(const char *pathname, mode_t mode) {
  static const auto real = next<int (*)(const char *, mode_t)>("mkdir");
  const int r = real(pathname, mode);
  if (r == 0) note("mkdir " + pathAt(AT_FDCWD, pathname));
  return r;
}

int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  const int r = real(fd);
  if (r == 0) note("fsync " + pathOfFd(fd));
  return r;
}

int fdatasync(int fd) {
  static const auto real = next<int (*)(int)>("fdatasync");
  const int r = real(fd);
  if (r == 0) note("fdatasync " + pathOfFd(fd));
  return r;
}
}
