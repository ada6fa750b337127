// The reader's side of the portable channel (see ReaderChannel_portable): frames on its
// standard input and output, a folder by its path.
#include "ReaderEndpoint.h"

#include "ReaderFrames.h"

#include <QFile>

#include <cerrno>

namespace rb::platform {

namespace {

// A pipe may give fewer bytes than asked for, so this goes on until all have come; on false the
// buffer may hold a part.
bool readAll(QFile &in, char *to, qint64 bytes) {
  while (bytes > 0) {
    const qint64 n = in.read(to, bytes);
    if (n <= 0) {
      if (n == 0 && in.waitForReadyRead(-1)) continue;
      return false;
    }
    to += n;
    bytes -= n;
  }
  return true;
}

}  // namespace

struct ReaderEndpoint::Impl {
  QFile in, out;
  QByteArray folder;
};

ReaderEndpoint::ReaderEndpoint() : d(std::make_unique<Impl>()) {}
ReaderEndpoint::~ReaderEndpoint() = default;

FileResult ReaderEndpoint::open() {
  // Unbuffered, so each write goes to its descriptor at once instead of waiting in Qt for a flush.
  if (!d->in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered) ||
      !d->out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered))
    return FileResult::fromErrno(EBADF);
  return FileResult::success();
}

bool ReaderEndpoint::receive(QByteArray &frame) {
  char head[FrameHeadBytes];
  if (!readAll(d->in, head, FrameHeadBytes)) return false;
  quint32 bytes = 0, blockBytes = 0;
  ReadFrameHead(head, bytes, blockBytes);
  // Checked before the resize, so the head cannot ask for more than the limit: 65536 passes, 65537
  // does not. A block is refused because nothing here would read its bytes, and they would be
  // taken for the next head.
  if (bytes == 0 || bytes > quint32(MaxReaderFrameBytes) || blockBytes != 0) return false;
  frame.resize(bytes);
  return readAll(d->in, frame.data(), bytes);
}

FileResult ReaderEndpoint::send(const QByteArray &frame, const SharedBlock *block) {
  // Both lengths go first, so the stream can be cut again: a 300-byte frame with a 4000-byte block
  // leaves as 8, 300 and 4000 bytes.
  const QByteArray head = FrameHead(quint32(frame.size()), quint32(block ? block->size() : 0));
  if (d->out.write(head) != head.size() || d->out.write(frame) != frame.size() ||
      (block && d->out.write(reinterpret_cast<const char *>(block->data()), block->size()) != block->size()))
    return FileResult::fromErrno(EPIPE);
  return FileResult::success();
}

FileResult ReaderEndpoint::useFolder(const QByteArray &path) {
  if (path.isEmpty()) return FileResult::fromErrno(EBADF);
  d->folder = path;
  return FileResult::success();
}

FileResult ReaderEndpoint::map(const QByteArray &name, MappedFile &out, qint64 maxBytes) const {
  return out.open(-1, d->folder, name, maxBytes);
}

}  // namespace rb::platform
