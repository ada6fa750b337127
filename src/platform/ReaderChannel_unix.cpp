#include "ReaderChannel.h"

#include "FrameSocket_unix.h"
#include "ReaderFrames.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>

extern char **environ;

namespace rb::platform {

namespace {

qint64 nowMs() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

void pause1ms() {
  const timespec t{0, 1'000'000};
  ::nanosleep(&t, nullptr);
}

// Between fork and exec only calls that are safe there: no allocation, no lock.
[[noreturn]] void becomeReader(const char *program, char *const argv[], int channel, qint64 memoryCap,
                               pid_t parent) {
  if (memoryCap > 0) {
    const rlimit cap{rlim_t(memoryCap), rlim_t(memoryCap)};
    ::setrlimit(RLIMIT_AS, &cap);
  }
  // A reader's crash is the program's business, not a core file in the working folder.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // A reader outlives neither the thread that started it nor a window that crashed.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  if (::dup2(channel, 0) != 0) ::_exit(127);
  ::close_range(3, ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int s : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, SIG_DFL);
  ::execve(program, argv, environ);
  ::_exit(127);
}

ReaderEnd endOf(int status) {
  if (WIFEXITED(status)) return {ReaderEnd::How::Exited, WEXITSTATUS(status)};
  if (!WIFSIGNALED(status)) return {ReaderEnd::How::Crashed, 0};
  const int sig = WTERMSIG(status);
  if (sig == SIGABRT) return {ReaderEnd::How::Aborted, sig};
  if (sig == SIGKILL) return {ReaderEnd::How::Killed, sig};
  return {ReaderEnd::How::Crashed, sig};
}

}  // namespace

struct ReaderChannel::Impl {
  int fd = -1;
  pid_t pid = -1;
  ReaderEnd end;
};

ReaderChannel::ReaderChannel() : d(std::make_unique<Impl>()) {}

ReaderChannel::~ReaderChannel() { stop(false); }

FileResult ReaderChannel::start(const QString &program, qint64 memoryCap) {
  stop(true);
  QByteArray path = encodePath(program);
  if (!path.startsWith('/')) return FileResult::fromErrno(ENOENT);
  // Looked at before the fork, so that a missing reader is told as such.
  if (::access(path.constData(), X_OK) != 0) return FileResult::fromErrno(errno);
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return FileResult::fromErrno(errno);
  char *argv[] = {path.data(), nullptr};
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(pair[0]);
    ::close(pair[1]);
    return FileResult::fromErrno(err);
  }
  if (pid == 0) becomeReader(path.constData(), argv, pair[1], memoryCap, parent);
  ::close(pair[1]);
  d->fd = pair[0];
  d->pid = pid;
  d->end = {ReaderEnd::How::Running, 0};
  return FileResult::success();
}

bool ReaderChannel::isRunning() const { return d->pid > 0; }

FileResult ReaderChannel::send(const QByteArray &frame, const ReaderFolder *folder) {
  if (d->fd < 0) return FileResult::fromErrno(EPIPE);
  if (folder && folder->nativeHandle() < 0) return FileResult::fromErrno(EBADF);
  // Never blocking: a reader that does not take its requests is not waited for.
  if (frame_socket::sendFrame(d->fd, frame, folder ? int(folder->nativeHandle()) : -1, MSG_DONTWAIT) !=
      frame.size())
    return FileResult::fromErrno(errno);
  return FileResult::success();
}

ReaderChannel::Received ReaderChannel::receive(QByteArray &frame, std::unique_ptr<SharedBlock> &block,
                                               int timeoutMs) {
  block.reset();
  if (d->fd < 0) return Received::Closed;
  const qint64 until = nowMs() + timeoutMs;
  for (;;) {
    pollfd p{d->fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(qMax<qint64>(0, until - nowMs())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Received::Garbled;
    if (ready == 0) return Received::TimedOut;
    break;
  }
  std::vector<int> handles;
  bool cut = false;
  const long n =
      frame_socket::receiveFrame(d->fd, frame, size_t(MaxReaderFrameBytes), MSG_DONTWAIT, handles, cut);
  const auto dropHandles = [&] {
    for (const int h : handles) ::close(h);
  };
  if (n == 0 || (n < 0 && (errno == ECONNRESET || errno == EPIPE))) {
    dropHandles();
    frame.clear();
    return Received::Closed;
  }
  if (n < 0 || cut || handles.size() > 1) {
    dropHandles();
    frame.clear();
    return Received::Garbled;
  }
  if (!handles.empty()) {
    FileResult r;
    block = SharedBlock::adopt(handles.front(), r);
    if (!block) return Received::Garbled;
  }
  return Received::Frame;
}

ReaderEnd ReaderChannel::stop(bool kill) {
  if (d->pid <= 0) return d->end;
  if (d->fd >= 0) ::close(d->fd);
  d->fd = -1;
  // With its channel closed a reader ends by itself; one that does not is killed.
  const qint64 graceUntil = nowMs() + (kill ? 0 : 500);
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(d->pid, &status, WNOHANG)) == 0 && nowMs() < graceUntil) pause1ms();
  bool killed = false;
  if (done == 0) {
    ::kill(d->pid, SIGKILL);
    killed = true;
    // A reader stuck inside the kernel (a stalled network volume) dies when its call
    // returns; it is not waited for longer than this, and is left to the system then.
    const qint64 reapUntil = nowMs() + 1000;
    while ((done = ::waitpid(d->pid, &status, WNOHANG)) == 0 && nowMs() < reapUntil) pause1ms();
  }
  if (done == d->pid)
    d->end = killed ? ReaderEnd{ReaderEnd::How::Stopped, 0} : endOf(status);
  else
    d->end = killed ? ReaderEnd{ReaderEnd::How::Stopped, 0} : ReaderEnd{ReaderEnd::How::Running, 0};
  d->pid = -1;
  return d->end;
}

}  // namespace rb::platform
