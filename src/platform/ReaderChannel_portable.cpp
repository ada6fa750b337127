// A reader through QProcess, on its standard input and output: each frame goes as its
// length, the length of the block behind it, the frame and the block. There is no memory
// cap here (Qt offers none), so a reader that grows without end is stopped by its
// deadline; and the folder goes as its path (see ReaderFolder).
#include "ReaderChannel.h"

#include "ReaderFrames.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <cerrno>

namespace rb::platform {

// process is set from a start that worked until stop(); end outlives it, so a later stop() still
// tells how the last reader ended.
struct ReaderChannel::Impl {
  std::unique_ptr<QProcess> process;
  QByteArray pending;  // read, not yet taken
  ReaderEnd end;
};

ReaderChannel::ReaderChannel() : d(std::make_unique<Impl>()) {}
ReaderChannel::~ReaderChannel() { stop(false); }

FileResult ReaderChannel::start(const QString &program, qint64 /*memoryCap*/) {
  // Ends an earlier reader first, so one channel never holds two.
  stop(true);
  auto process = std::make_unique<QProcess>();
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->setProgram(program);
  process->start(QIODevice::ReadWrite);
  if (!process->waitForStarted(5000)) return FileResult::fromErrno(ENOENT);
  d->process = std::move(process);
  d->pending.clear();
  d->end = {ReaderEnd::How::Running, 0};
  return FileResult::success();
}

bool ReaderChannel::isRunning() const { return d->process != nullptr; }

FileResult ReaderChannel::send(const QByteArray &frame, const ReaderFolder *folder) {
  if (!d->process || d->process->state() != QProcess::Running) return FileResult::fromErrno(EPIPE);
  if (folder && !folder->stillThere()) return FileResult::fromErrno(ENOENT);
  // The second number is the block's length, 0 because a request carries no block.
  d->process->write(FrameHead(quint32(frame.size()), 0) + frame);
  // The wait also returns false when nothing is left to write, so it counts as a failure only
  // while bytes remain.
  if (!d->process->waitForBytesWritten(1000) && d->process->bytesToWrite() > 0)
    return FileResult::fromErrno(EPIPE);
  return FileResult::success();
}

ReaderChannel::Received ReaderChannel::receive(QByteArray &frame, std::unique_ptr<SharedBlock> &block,
                                               int timeoutMs) {
  block.reset();
  if (!d->process) return Received::Closed;
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    // One read can bring part of a frame or several frames. What is pending is tried before any
    // wait, so a frame that came along with the last one is returned at once.
    if (d->pending.size() >= FrameHeadBytes) {
      quint32 frameBytes = 0, blockBytes = 0;
      ReadFrameHead(d->pending.constData(), frameBytes, blockBytes);
      // Both lengths are checked before they are relied on; otherwise a broken head would have the
      // loop gather bytes for a frame that never becomes whole.
      if (frameBytes == 0 || frameBytes > quint32(MaxReaderFrameBytes) || blockBytes > MaxPictureBlockBytes)
        return Received::Garbled;
      // Summed in 64 bits so that it cannot wrap. With a frame of 100 bytes and a block of 4000,
      // the head and 4100 more bytes must be pending.
      const qint64 whole = FrameHeadBytes + qint64(frameBytes) + blockBytes;
      if (d->pending.size() >= whole) {
        frame = d->pending.mid(FrameHeadBytes, frameBytes);
        if (blockBytes > 0)
          block = SharedBlock::fromBytes(d->pending.mid(FrameHeadBytes + frameBytes, blockBytes));
        d->pending.remove(0, whole);
        return Received::Frame;
      }
    }
    // A reader that has ended may have left output behind, so the channel counts as closed only
    // when that has been read too.
    if (d->process->state() != QProcess::Running && d->process->bytesAvailable() == 0)
      return Received::Closed;
    // Part of a frame stays pending after a timeout, and the next call carries on from it.
    if (deadline.hasExpired()) return Received::TimedOut;
    // At least 1 ms, since a remaining time of -1 would make the wait endless.
    if (d->process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) ||
        d->process->bytesAvailable() > 0)
      d->pending += d->process->readAllStandardOutput();
    else if (d->process->state() != QProcess::Running)
      return Received::Closed;
  }
}

ReaderEnd ReaderChannel::stop(bool kill) {
  if (!d->process) return d->end;
  QProcess &p = *d->process;
  bool killed = false;
  if (!kill) {
    p.closeWriteChannel();
    if (!p.waitForFinished(500)) killed = true;
  } else {
    // A reader that had already ended is not counted as stopped, so its own exit code or crash is
    // reported below.
    killed = p.state() != QProcess::NotRunning;
  }
  if (killed) {
    p.kill();
    p.waitForFinished(1000);
    d->end = {ReaderEnd::How::Stopped, 0};
  } else if (p.exitStatus() == QProcess::CrashExit) {
    d->end = {ReaderEnd::How::Crashed, p.exitCode()};
  } else {
    d->end = {ReaderEnd::How::Exited, p.exitCode()};
  }
  d->process.reset();
  return d->end;
}

}  // namespace rb::platform
