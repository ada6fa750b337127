#pragma once

#include "platform/WorkerPool.h"

#include <algorithm>
#include <cstddef>

namespace rb::rename {

// Fewer items than this cost more in handing them out than a few threads save.
constexpr size_t WorthThreads = 4096;

// Runs work(begin, end) over [0, count) in slices on the program's worker threads, this
// one among them; a short count runs here alone. Each slice must touch only its own items
// and throw nothing. For the per-file work of long runs (30,000 names to form, 30,000
// files to look at), which is the same whatever order it is done in. Fewer items than
// `worth` cost more in threads than they save; an item that waits on a network share is
// worth a thread much sooner.
template <typename Work>
void InSlices(size_t count, const Work &work, size_t worth = WorthThreads) {
  const size_t threads =
      count < worth
          ? 1
          : std::min({size_t(8), platform::WorkerPool::cores(), count / std::max<size_t>(1, worth / 4)});
  if (threads <= 1) {
    work(size_t(0), count);
    return;
  }
  // A few slices a thread, so a thread that wakes late leaves its share to the others.
  platform::WorkerPool::inSlices(count, 4 * threads, threads, work);
}

// The same for looks at files (a stat each), which the kernel answers on every core at
// once: a thread for each core, where there are enough of them.
template <typename Work>
void InSlicesOfLooks(size_t count, const Work &work) {
  constexpr size_t WorthThread = 256;
  const size_t threads = std::min(platform::WorkerPool::cores(), count / WorthThread);
  if (threads <= 1) {
    work(size_t(0), count);
    return;
  }
  platform::WorkerPool::inSlices(count, 4 * threads, threads, work);
}

// Runs work(task) for each task in [0, tasks), each on a thread of its own where one is
// free, when `items`, the work they share, is worth the threads; else one after the other.
template <typename Work>
void InParallel(size_t tasks, size_t items, const Work &work) {
  if (items < WorthThreads) {
    for (size_t t = 0; t < tasks; ++t) work(t);
    return;
  }
  platform::WorkerPool::inSlices(tasks, tasks, tasks, [&work](size_t begin, size_t end) {
    for (size_t t = begin; t < end; ++t) work(t);
  });
}

}  // namespace rb::rename
