/*
 * Collects the answers to one request from the pool's threads and tells the caller when the last
 * is in. One mutex guards the answers, their count and the callback; each answering method ends in
 * settle, which wakes waiters and runs the callback once the count reaches the number of names.
 */
#include "ReaderJob.h"

#include <chrono>

namespace rb::readers {

// m_facts and m_isAnswered take their sizes from m_names, so it must stay declared before them.
ReaderJob::ReaderJob(Kind kind, std::shared_ptr<const platform::ReaderFolder> folder,
                     std::vector<QByteArray> names, QSize box)
    : m_kind(kind),
      m_folder(std::move(folder)),
      m_names(std::move(names)),
      m_box(box),
      m_facts(kind == Kind::Facts ? m_names.size() : 0),
      m_isAnswered(m_names.size(), false) {}

size_t ReaderJob::answered() const {
  const std::lock_guard held(m_mutex);
  return m_answered;
}

bool ReaderJob::done() const {
  const std::lock_guard held(m_mutex);
  return m_answered == m_names.size();
}

bool ReaderJob::waitFor(int ms) const {
  std::unique_lock held(m_mutex);
  return m_changed.wait_for(held, std::chrono::milliseconds(ms),
                            [&] { return m_answered == m_names.size(); });
}

// keepAlive runs between waits, with the mutex free, so it may call the job's own methods.
void ReaderJob::wait(const std::function<void()> &keepAlive, int everyMs) const {
  while (!waitFor(everyMs))
    if (keepAlive) keepAlive();
}

// One callback is kept; a second call before the end replaces the first.
void ReaderJob::whenDone(std::function<void()> callback) {
  std::unique_lock held(m_mutex);
  if (m_answered == m_names.size()) {
    held.unlock();
    callback();
    return;
  }
  m_whenDone = std::move(callback);
}

void ReaderJob::cancel() {
  const std::lock_guard held(m_mutex);
  m_cancelled = true;
}

bool ReaderJob::cancelled() const {
  const std::lock_guard held(m_mutex);
  return m_cancelled;
}

void ReaderJob::answer(size_t index, const FileFacts &facts) {
  std::unique_lock held(m_mutex);
  // The first answer for a file stands; a later one is dropped and not counted twice.
  if (index >= m_names.size() || m_isAnswered[index]) return;
  if (m_kind == Kind::Facts) m_facts[index] = facts;
  m_isAnswered[index] = true;
  ++m_answered;
  settle(held);
}

void ReaderJob::answer(PictureAnswer picture) {
  std::unique_lock held(m_mutex);
  if (m_names.empty() || m_isAnswered[0]) return;
  m_picture = std::move(picture);
  m_isAnswered[0] = true;
  ++m_answered;
  settle(held);
}

void ReaderJob::answerRest(size_t from, size_t count, const FileFacts &facts) {
  std::unique_lock held(m_mutex);
  for (size_t i = from; i < from + count && i < m_names.size(); ++i) {
    if (m_isAnswered[i]) continue;
    if (m_kind == Kind::Facts) {
      m_facts[i] = facts;
    } else {
      // The block stays null, so ReaderImage gives a null image for this answer.
      m_picture.facts.status = facts.status;
      m_picture.facts.cause = facts.cause;
      m_picture.facts.systemCode = facts.systemCode;
    }
    m_isAnswered[i] = true;
    ++m_answered;
  }
  settle(held);
}

// Enters with the mutex held and releases it before the callback, which may then use the job.
// Moving the callback out first means it runs once at most.
void ReaderJob::settle(std::unique_lock<std::mutex> &held) {
  if (m_answered != m_names.size()) return;
  std::function<void()> callback = std::move(m_whenDone);
  m_whenDone = nullptr;
  m_changed.notify_all();
  held.unlock();
  if (callback) callback();
}

}  // namespace rb::readers
