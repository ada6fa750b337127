#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace rb::rename {

// Runs work(begin, end) over [0, count) in slices on a few threads, this one among them;
// a short count runs here alone. Each slice must touch only its own items and throw
// nothing. For the per-file work of long runs (30,000 names to form, 30,000 files to look
// at), which is the same whatever order it is done in. Fewer items than `worth` cost more
// in threads than they save; an item that waits on a network share is worth a thread
// much sooner.
template <typename Work>
void InSlices(size_t count, const Work &work, size_t worth = 4096) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads =
      count < worth ? 1 : std::min({size_t(8), cores, count / std::max<size_t>(1, worth / 4)});
  if (threads <= 1) {
    work(size_t(0), count);
    return;
  }
  const size_t slice = (count + threads - 1) / threads;
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t)
    pool.emplace_back([&work, t, slice, count] { work(t * slice, std::min(count, (t + 1) * slice)); });
  work(0, std::min(count, slice));
  for (std::thread &t : pool) t.join();
}

// Runs work(task) for each task in [0, tasks), each on a thread of its own (task 0 on this
// one) when `items`, the work they share, is worth the threads; else one after the other.
template <typename Work>
void InParallel(size_t tasks, size_t items, const Work &work) {
  constexpr size_t Worth = 4096;
  if (items < Worth) {
    for (size_t t = 0; t < tasks; ++t) work(t);
    return;
  }
  std::vector<std::thread> pool;
  for (size_t t = 1; t < tasks; ++t) pool.emplace_back([&work, t] { work(t); });
  if (tasks > 0) work(size_t(0));
  for (std::thread &t : pool) t.join();
}

}  // namespace rb::rename
