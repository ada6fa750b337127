/*
 * Hands work from the pool to its reader threads under one mutex, until stop ends it for all of
 * them.
 */
#include "ReaderQueue.h"

namespace rb::readers {

void ReaderQueue::push(ReaderWork work, bool first) {
  {
    const std::lock_guard held(m_mutex);
    // Later urgent work goes ahead of earlier urgent work.
    if (first)
      m_work.push_front(std::move(work));
    else
      m_work.push_back(std::move(work));
  }
  m_changed.notify_one();
}

std::optional<ReaderWork> ReaderQueue::take() {
  std::unique_lock held(m_mutex);
  m_changed.wait(held, [&] { return m_stopping || !m_work.empty(); });
  // Stopping wins over waiting work, which stop returns to its caller to answer.
  if (m_stopping) return std::nullopt;
  ReaderWork work = std::move(m_work.front());
  m_work.pop_front();
  return work;
}

std::vector<ReaderWork> ReaderQueue::stop() {
  std::vector<ReaderWork> left;
  {
    const std::lock_guard held(m_mutex);
    m_stopping = true;
    left.assign(std::make_move_iterator(m_work.begin()), std::make_move_iterator(m_work.end()));
    m_work.clear();
  }
  // Every sleeping thread must wake to see the flag, not just one.
  m_changed.notify_all();
  return left;
}

bool ReaderQueue::stopping() const {
  const std::lock_guard held(m_mutex);
  return m_stopping;
}

}  // namespace rb::readers
