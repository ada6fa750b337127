#pragma once

#include <QThreadPool>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

// The program's one pool of worker threads, for all the work that runs beside the window's
// thread: the passes of a plan over a run's files, the dates taken, the folder read while
// a run is planned, the read-ahead of pictures and of the volumes. It is Qt's global
// thread pool, its threads kept once started: a run's several passes, a few milliseconds
// each, find them awake instead of starting threads of their own.
namespace rb::platform {

class WorkerPool {
 public:
  static QThreadPool &pool();
  // How many threads the machine runs at once.
  static size_t cores();

  // Runs work(begin, end) for [0, count) cut into `slices` slices, on at most `threads`
  // threads, the calling one among them, and returns once every slice is done. The caller
  // takes slices itself from the start, and a helper the pool starts late finds none left,
  // so no one waits for a thread to wake. Each slice must touch only its own items and
  // throw nothing.
  template <typename Work>
  static void inSlices(size_t count, size_t slices, size_t threads, const Work &work) {
    runSlices(count, slices, threads, &callSlice<Work>, &work);
  }

  // Starts work(); the pool runs it when a thread is free.
  static void start(std::function<void()> work);

 private:
  using SliceCall = void (*)(const void *work, size_t begin, size_t end);
  template <typename Work>
  static void callSlice(const void *work, size_t begin, size_t end) {
    (*static_cast<const Work *>(work))(begin, end);
  }
  static void runSlices(size_t count, size_t slices, size_t threads, SliceCall call, const void *work);
};

// A piece of work handed to the pool, taken up as a thread is taken up: join() returns once
// it is done, and does it on the joining thread when the pool has not started it yet, so
// no one waits for a busy pool.
class PoolTask {
 public:
  PoolTask() = default;
  explicit PoolTask(std::function<void()> work);
  PoolTask(PoolTask &&) noexcept = default;
  PoolTask &operator=(PoolTask &&other) noexcept;
  ~PoolTask();  // joins, when no one has

  bool joinable() const { return m_state != nullptr; }
  void join();
  // Waits for it where the pool has started it; otherwise it is never done.
  void drop();

 private:
  struct State {
    std::mutex lock;
    std::condition_variable finished;
    enum { Waiting, Running, Done } stage = Waiting;
    std::function<void()> work;
    // The first to call it does the work (or drops it); later callers return at once.
    bool take();
    void run();
    void wait();
  };
  std::shared_ptr<State> m_state;
};

}  // namespace rb::platform
