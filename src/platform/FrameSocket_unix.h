#pragma once

#include <QByteArray>

#include <vector>

// Frames on a Unix packet socket with descriptors beside them (SCM_RIGHTS), as both ends
// of a reader's channel send and take them.
namespace rb::platform::frame_socket {

// Sends `frame` in one message, with `handle` beside it when it is not -1; the bytes
// sent, or -1 with errno set.
long sendFrame(int socket, const QByteArray &frame, int handle, int flags);

// Takes one message of at most `maxBytes` into `frame`, and the descriptors that came
// with it into `handles` (already close-on-exec). The bytes taken, 0 at the other end's
// close, or -1 with errno set; `cut` tells a message or descriptors that did not fit.
long receiveFrame(int socket, QByteArray &frame, size_t maxBytes, int flags, std::vector<int> &handles,
                  bool &cut);

}  // namespace rb::platform::frame_socket
