/*
 * Runs one reader process on a thread of its own and turns what it sends, or the way it ends, into
 * answers for the jobs. Loop takes a run of files from the queue; Run has Ready bring up a reader
 * that holds the job's folder, sends one request and collects the answers through Receive. The
 * process outlives a run, so m_running and m_folder tell the next run what is already in place,
 * and End clears both. Waits are cut into slices so that a stopping queue is noticed in the middle
 * of one.
 */
#include "ReaderSlot.h"

#include <QDeadlineTimer>

#include <cerrno>

namespace rb::readers {

using reader::ReadCause;
using reader::ReadStatus;

namespace {

// How often a reader's wait looks whether the pool is closing.
constexpr int SliceMs = 50;

// The cause a reader's end gives the file it was reading.
FileFacts CauseOfEnd(const platform::ReaderEnd &end) {
  using How = platform::ReaderEnd::How;
  switch (end.how) {
    // An exit while a file was being read counts as a crash whatever its code, 0 included; just
    // the one code the reader keeps for running out of memory is told apart.
    case How::Exited:
      return end.code == reader::ExitOutOfMemory ? FileFacts::unreadable(ReadCause::OutOfMemory)
                                                 : FileFacts::unreadable(ReadCause::Crashed, end.code);
    case How::Aborted:
      return FileFacts::unreadable(ReadCause::Aborted, end.code);
    case How::Killed:
      // Not killed by the pool: the system ran out of memory and ended the largest process.
      return FileFacts::unreadable(ReadCause::OutOfMemory, end.code);
    case How::Crashed:
    case How::Stopped:
    case How::Running:
    case How::NotStarted:
      break;
  }
  return FileFacts::unreadable(ReadCause::Crashed, end.code);
}

}  // namespace

// The thread starts inside the initializer list and uses the other members at once, so m_thread
// has to stay the last one declared.
ReaderSlot::ReaderSlot(const ReaderSettings &settings, ReaderQueue &queue, ReaderTally &tally)
    : m_settings(settings), m_queue(queue), m_tally(tally), m_thread([this] { Loop(); }) {}

// Loop leaves only when take() returns nothing: with the queue not stopped, this join would wait
// forever.
ReaderSlot::~ReaderSlot() {
  if (m_thread.joinable()) m_thread.join();
}

void ReaderSlot::Loop() {
  m_channel = std::make_unique<platform::ReaderChannel>();
  while (const std::optional<ReaderWork> work = m_queue.take()) Run(*work);
  m_channel.reset();
}

// Clearing m_folder along with m_running makes Ready send the folder again to the next process,
// which knows nothing of it.
FileFacts ReaderSlot::End(bool kill) {
  m_running = false;
  m_folder.reset();
  return CauseOfEnd(m_channel->stop(kill));
}

ReaderSlot::Got ReaderSlot::Receive(QByteArray &frame, std::unique_ptr<platform::SharedBlock> &block,
                                    int deadlineMs) {
  const QDeadlineTimer deadline(deadlineMs);
  for (;;) {
    if (m_queue.stopping()) return Got::Stopping;
    // The last slice is cut to what is left: with 30 ms to go it waits 30, not 50, and never a
    // negative time.
    const int slice = int(qMin<qint64>(SliceMs, qMax<qint64>(0, deadline.remainingTime())));
    switch (m_channel->receive(frame, block, slice)) {
      case platform::ReaderChannel::Received::Frame:
        return Got::Frame;
      case platform::ReaderChannel::Received::Closed:
        return Got::Closed;
      case platform::ReaderChannel::Received::Garbled:
        return Got::Garbled;
      case platform::ReaderChannel::Received::TimedOut:
        // A slice running out is not yet the deadline; until that has passed, the loop waits
        // again.
        if (deadline.hasExpired()) return Got::TimedOut;
        break;
    }
  }
}

// Nothing means the reader is up and holds the folder; a value is the reason it cannot, meant for
// all the files of the run.
std::optional<FileFacts> ReaderSlot::Ready(const std::shared_ptr<const platform::ReaderFolder> &folder) {
  // A reader that died while it waited for work is found out only now: one more is started.
  for (int attempt = 0;; ++attempt) {
    if (!m_running) {
      // Counted before the start is tried, so a start that fails is in the tally too.
      ++m_tally.started;
      if (const platform::FileResult r = m_channel->start(m_settings.program, m_settings.memoryCap); !r.ok())
        return FileFacts::unreadable(ReadCause::NoReader, r.systemCode);
      QByteArray frame;
      std::unique_ptr<platform::SharedBlock> block;
      const Got got = Receive(frame, block, m_settings.startMs);
      const std::optional<reader::Answer> hello =
          got == Got::Frame ? reader::DecodeAnswer(frame) : std::nullopt;
      // The first frame has to be a hello of this protocol version; m_running stays false until
      // then, so a reader that fails here is not taken for a usable one.
      if (!hello || hello->kind != reader::AnswerKind::Hello || hello->version != reader::ProtocolVersion) {
        const platform::ReaderEnd end = m_channel->stop(got != Got::Closed);
        return FileFacts::unreadable(ReadCause::NoReader,
                                     end.how == platform::ReaderEnd::How::Exited ? end.code : -1);
      }
      m_running = true;
    }
    // Compares the folder objects, not their paths. Holding the shared_ptr keeps the old object
    // alive, so a new folder cannot turn up at its address and pass for it.
    if (m_folder == folder) return std::nullopt;
    if (!folder->stillThere()) return FileFacts::unreadable(ReadCause::OpenFailed, ENOENT);
    if (m_channel->send(reader::EncodeFolder(folder->path()), folder.get()).ok()) {
      m_folder = folder;
      return std::nullopt;
    }
    End(true);
    if (attempt > 0) return FileFacts::unreadable(ReadCause::NoReader, EPIPE);
  }
}

void ReaderSlot::Run(const ReaderWork &work) {
  ReaderJob &job = *work.job;
  const bool facts = job.kind() == ReaderJob::Kind::Facts;
  // Looked at once per run, before a reader is started or sent anything for it.
  if (job.cancelled()) {
    job.answerRest(work.from, work.count, FileFacts::unreadable(ReadCause::Cancelled));
    return;
  }
  const QByteArray request = facts ? reader::EncodeFacts(job.names(), work.from, work.count)
                                   : reader::EncodePicture(job.names().front(), job.box());
  bool sent = false;
  // The reader may also die between Ready and this send; End then makes the second round start a
  // fresh one.
  for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
    if (const std::optional<FileFacts> refused = Ready(job.folder())) {
      job.answerRest(work.from, work.count, *refused);
      return;
    }
    sent = m_channel->send(request).ok();
    if (!sent) End(true);
  }
  if (!sent) {
    job.answerRest(work.from, work.count, FileFacts::unreadable(ReadCause::NoReader, EPIPE));
    return;
  }
  const int deadlineMs = facts ? m_settings.deadlineMs : m_settings.pictureDeadlineMs;
  // Answers are expected in the order of the request, and each Receive starts a new deadline. The
  // wire's index counts from the run's start: in a run from 10, the answer with index 2 is for
  // file 12.
  for (size_t k = 0; k < work.count; ++k) {
    QByteArray frame;
    std::unique_ptr<platform::SharedBlock> block;
    const Got got = Receive(frame, block, deadlineMs);
    FileFacts failure;
    if (got == Got::Frame) {
      const std::optional<reader::Answer> a = reader::DecodeAnswer(frame);
      if (facts && a && a->kind == reader::AnswerKind::Facts && a->index == k && !block) {
        job.answer(work.from + k, a->facts);
        continue;
      }
      if (!facts && a && a->kind == reader::AnswerKind::Picture) {
        const PictureFacts &p = a->picture;
        if (p.status != ReadStatus::Read && !block) {
          job.answer(PictureAnswer{p, nullptr});
          return;
        }
        // A block smaller than the picture's facts call for is not handed on; it falls through to
        // Garbled below.
        if (p.status == ReadStatus::Read && block && block->size() >= reader::ExpectedBlockBytes(p)) {
          job.answer(PictureAnswer{p, std::move(block)});
          return;
        }
      }
      // The cause End returns is dropped here: it would tell of the pool's own kill, not of the
      // bad answer.
      End(true);
      failure = FileFacts::unreadable(ReadCause::Garbled);
    } else if (got == Got::TimedOut) {
      End(true);
      failure = FileFacts::unreadable(ReadCause::TimedOut, deadlineMs);
    } else if (got == Got::Stopping) {
      // The rest is answered here instead of being pushed back, as a stopped queue gives out no
      // more work.
      End(true);
      job.answerRest(work.from + k, work.count - k, FileFacts::unreadable(ReadCause::Cancelled));
      return;
    } else {
      // A closed channel means the reader went by itself, so it is not killed and the way it ended
      // gives the cause.
      failure = got == Got::Closed ? End(false) : (End(true), FileFacts::unreadable(ReadCause::Garbled));
    }
    ++m_tally.failed;
    job.answerRest(work.from + k, 1, failure);
    // With from 10, count 5 and a failure at k 2, file 12 is answered and a run of 2 from 13 goes
    // first. After the last file nothing is left to push.
    if (k + 1 < work.count) m_queue.push({work.job, work.from + k + 1, work.count - k - 1}, true);
    return;
  }
}

}  // namespace rb::readers
