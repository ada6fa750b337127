/*
 * Sends and receives one message per call on a socket, with descriptors travelling beside the
 * bytes as SCM_RIGHTS control data; a call broken off by a signal is made again, and any other
 * result goes back to the caller as it is.
 */
#include "FrameSocket_unix.h"

#include <sys/socket.h>
#include <cerrno>
#include <cstring>

namespace rb::platform::frame_socket {

long sendFrame(int socket, const QByteArray &frame, int handle, int flags) {
  iovec io{const_cast<char *>(frame.constData()), size_t(frame.size())};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (handle >= 0) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    memcpy(CMSG_DATA(c), &handle, sizeof(int));
  }
  for (;;) {
    const ssize_t n = ::sendmsg(socket, &msg, flags | MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    return long(n);
  }
}

long receiveFrame(int socket, QByteArray &frame, size_t maxBytes, int flags, std::vector<int> &handles,
                  bool &cut) {
  handles.clear();
  cut = false;
  // One byte more than allowed, so that excess shows in the count: with maxBytes 100, a message of
  // 101 bytes or more gives n = 101 and sets `cut`.
  frame.resize(qsizetype(maxBytes) + 1);
  iovec io{frame.data(), size_t(frame.size())};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
  msg.msg_control = control;
  msg.msg_controllen = sizeof(control);
  ssize_t n;
  do n = ::recvmsg(socket, &msg, flags | MSG_CMSG_CLOEXEC);
  while (n < 0 && errno == EINTR);
  for (cmsghdr *c = CMSG_FIRSTHDR(&msg); n >= 0 && c; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int h;
      memcpy(&h, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
      handles.push_back(h);
    }
  }
  // Descriptors that did arrive stay in `handles` even when this is set; the caller has to close
  // them either way.
  cut = n > 0 && ((msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || size_t(n) > maxBytes);
  frame.resize(n > 0 ? qsizetype(n) : 0);
  return long(n);
}

}  // namespace rb::platform::frame_socket
