#pragma once

#include "ReaderJob.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace rb::readers {

// A run of consecutive files of one job, as one reader takes them in one request.
struct ReaderWork {
  std::shared_ptr<ReaderJob> job;
  size_t from = 0, count = 0;
};

// The work the pool's readers take, in order; what goes first (a picture the user waits
// for, the rest of a run whose reader died) is taken next.
class ReaderQueue {
 public:
  void push(ReaderWork work, bool first = false);
  // The next work, waiting for some; nothing once the queue is stopped.
  std::optional<ReaderWork> take();
  // Wakes every taker with nothing, and hands back what was still queued.
  std::vector<ReaderWork> stop();
  bool stopping() const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<ReaderWork> m_work;
  bool m_stopping = false;
};

}  // namespace rb::readers
