#include "ReaderPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <algorithm>
#include <cerrno>

namespace rb::readers {

using reader::ReadCause;

namespace {

// Files a reader is given in one request: enough that the round trips cost nothing
// beside the reading, few enough that the readers share the end of a run.
constexpr size_t MaxPerRequest = 32;
constexpr size_t RequestsPerReader = 4;

int ReadersFor(int asked) {
  if (asked > 0) return asked;
  // Measured (bench_readers, 15 cores): the dates of camera JPEGs take 8.0x the plain read
  // of 64 KiB with one reader, 1.3x with six, 1.0x with eight, 0.75x with ten and 0.62x
  // with twelve (on a busy machine eight stood at 1.5x): a reader costs a few megabytes,
  // so each core may have one, up to twelve.
  return std::clamp(QThread::idealThreadCount(), 2, 12);
}

}  // namespace

ReaderPool::ReaderPool(QString readerProgram, ReaderPoolOptions options)
    : m_readers(ReadersFor(options.readers)) {
  m_settings.program = std::move(readerProgram);
  m_settings.deadlineMs = options.deadlineMs;
  m_settings.pictureDeadlineMs = options.pictureDeadlineMs;
  m_settings.startMs = options.startMs;
  m_settings.memoryCap = options.memoryCap;
}

ReaderPool::~ReaderPool() {
  const std::vector<ReaderWork> left = m_queue.stop();
  m_slots.clear();  // each ends what it was on as Cancelled, and its reader
  for (const ReaderWork &w : left)
    w.job->answerRest(w.from, w.count, FileFacts::unreadable(ReadCause::Cancelled));
}

std::shared_ptr<ReaderJob> ReaderPool::Submit(std::shared_ptr<ReaderJob> job, bool first) {
  const size_t n = job->size();
  if (n == 0) return job;
  if (!job->folder()->isOpen()) {
    job->answerRest(0, n, FileFacts::unreadable(ReadCause::OpenFailed, EBADF));
    return job;
  }
  {
    const std::lock_guard held(m_slotsMutex);
    if (m_slots.empty())
      for (int i = 0; i < m_readers; ++i)
        m_slots.push_back(std::make_unique<ReaderSlot>(m_settings, m_queue, m_tally));
  }
  const size_t per = std::clamp<size_t>(n / (size_t(m_readers) * RequestsPerReader), 1, MaxPerRequest);
  for (size_t from = 0; from < n; from += per) m_queue.push({job, from, std::min(per, n - from)}, first);
  return job;
}

std::shared_ptr<ReaderJob> ReaderPool::StartFacts(const platform::FolderHandle &folder,
                                                  std::vector<QByteArray> names) {
  return Submit(
      std::make_shared<ReaderJob>(ReaderJob::Kind::Facts, std::make_shared<platform::ReaderFolder>(folder),
                                  std::move(names), QSize()),
      false);
}

std::shared_ptr<ReaderJob> ReaderPool::StartPicture(const platform::FolderHandle &folder,
                                                    const QByteArray &name, QSize box) {
  return Submit(
      std::make_shared<ReaderJob>(ReaderJob::Kind::Picture, std::make_shared<platform::ReaderFolder>(folder),
                                  std::vector<QByteArray>{name}, box),
      true);
}

std::vector<FileFacts> ReaderPool::Facts(const platform::FolderHandle &folder,
                                         const std::vector<QByteArray> &names,
                                         const std::function<void()> &keepAlive) {
  const std::shared_ptr<ReaderJob> job = StartFacts(folder, names);
  job->wait(keepAlive);
  return job->facts();
}

PictureAnswer ReaderPool::Picture(const platform::FolderHandle &folder, const QByteArray &name, QSize box,
                                  const std::function<void()> &keepAlive) {
  const std::shared_ptr<ReaderJob> job = StartPicture(folder, name, box);
  job->wait(keepAlive);
  return job->picture();
}

QString ReaderProgramBeside(const QString &programFolder) {
  return QDir::cleanPath(programFolder + QStringLiteral("/" RB_READER_FROM_PROGRAM "/" RB_READER_NAME));
}

QString ReaderProgram() { return ReaderProgramBeside(QCoreApplication::applicationDirPath()); }

}  // namespace rb::readers
