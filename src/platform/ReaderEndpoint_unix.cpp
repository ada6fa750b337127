#include "ReaderEndpoint.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>  // says which C library this is
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rb::platform {

namespace {

constexpr size_t MaxFrame = 64 * 1024;
// The channel is the reader's standard input (ReaderChannel_unix).
constexpr int Channel = 0;

}  // namespace

struct ReaderEndpoint::Impl {
  int folder = -1;
  int arrived = -1;  // the descriptor that came with the last frame

  ~Impl() {
    for (const int fd : {folder, arrived})
      if (fd >= 0) ::close(fd);
  }
};

ReaderEndpoint::ReaderEndpoint() : d(std::make_unique<Impl>()) {}
ReaderEndpoint::~ReaderEndpoint() = default;

FileResult ReaderEndpoint::open() {
  int type = 0;
  socklen_t length = sizeof(type);
  if (::getsockopt(Channel, SOL_SOCKET, SO_TYPE, &type, &length) != 0) return FileResult::fromErrno(errno);
  if (type != SOCK_SEQPACKET) return FileResult::fromErrno(ENOTSOCK);
  ::signal(SIGPIPE, SIG_IGN);
#if defined(__GLIBC__)
  // A heap arena per thread would reserve 64 MiB of address space each, which the cap counts.
  mallopt(M_ARENA_MAX, 1);
#endif
  return FileResult::success();
}

bool ReaderEndpoint::receive(QByteArray &frame) {
  frame.resize(MaxFrame + 1);
  for (;;) {
    iovec io{frame.data(), size_t(frame.size())};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    const ssize_t n = ::recvmsg(Channel, &msg, MSG_CMSG_CLOEXEC);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
      const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (size_t i = 0; i < count; ++i) {
        int h;
        memcpy(&h, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
        if (d->arrived >= 0) ::close(d->arrived);
        d->arrived = h;
      }
    }
    if (msg.msg_flags & MSG_TRUNC) return false;
    frame.resize(n);
    return true;
  }
}

FileResult ReaderEndpoint::send(const QByteArray &frame, const SharedBlock *block) {
  iovec io{const_cast<char *>(frame.constData()), size_t(frame.size())};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (block) {
    const int handle = int(block->nativeHandle());
    if (handle < 0) return FileResult::fromErrno(EBADF);
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    memcpy(CMSG_DATA(c), &handle, sizeof(int));
  }
  for (;;) {
    const ssize_t n = ::sendmsg(Channel, &msg, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n != frame.size()) return FileResult::fromErrno(errno);
    return FileResult::success();
  }
}

FileResult ReaderEndpoint::useFolder(const QByteArray & /*path*/) {
  if (d->arrived < 0) return FileResult::fromErrno(EBADF);
  if (d->folder >= 0) ::close(d->folder);
  d->folder = d->arrived;
  d->arrived = -1;
  return FileResult::success();
}

FileResult ReaderEndpoint::map(const QByteArray &name, MappedFile &out, qint64 maxBytes) const {
  return out.open(d->folder, QByteArray(), name, maxBytes);
}

}  // namespace rb::platform
