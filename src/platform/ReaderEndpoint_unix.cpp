#include "ReaderEndpoint.h"

#include "FrameSocket_unix.h"
#include "ReaderFrames.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>  // says which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rb::platform {

namespace {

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
  std::vector<int> handles;
  bool cut = false;
  const long n = frame_socket::receiveFrame(Channel, frame, size_t(MaxReaderFrameBytes), 0, handles, cut);
  for (const int h : handles) {
    if (d->arrived >= 0) ::close(d->arrived);
    d->arrived = h;
  }
  return n > 0 && !cut;
}

FileResult ReaderEndpoint::send(const QByteArray &frame, const SharedBlock *block) {
  const int handle = block ? int(block->nativeHandle()) : -1;
  if (block && handle < 0) return FileResult::fromErrno(EBADF);
  if (frame_socket::sendFrame(Channel, frame, handle, 0) != frame.size()) return FileResult::fromErrno(errno);
  return FileResult::success();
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
