#include "WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace rb::platform {

namespace {

// One call of inSlices, shared with its helpers: a helper the pool starts after the call
// has returned still finds it, and finds no slice left.
struct SliceJob {
  size_t count = 0, slices = 0, size = 0;
  const void *work = nullptr;
  void (*call)(const void *, size_t, size_t) = nullptr;
  std::atomic<size_t> next{0}, done{0};

  void take() {
    for (size_t s; (s = next.fetch_add(1, std::memory_order_relaxed)) < slices;) {
      const size_t begin = s * size;
      call(work, begin, std::min(count, begin + size));
      if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == slices) done.notify_all();
    }
  }
};

}  // namespace

QThreadPool &WorkerPool::pool() {
  static QThreadPool &pool = []() -> QThreadPool & {
    QThreadPool &p = *QThreadPool::globalInstance();
    // Kept once started: the next pass of a run comes within milliseconds, the next run
    // within seconds.
    p.setExpiryTimeout(-1);
    return p;
  }();
  return pool;
}

size_t WorkerPool::cores() { return std::max(1u, std::thread::hardware_concurrency()); }

void WorkerPool::start(std::function<void()> work) { pool().start(std::move(work)); }

void WorkerPool::runSlices(size_t count, size_t slices, size_t threads, SliceCall call, const void *work) {
  slices = std::clamp<size_t>(slices, 1, std::max<size_t>(count, 1));
  threads = std::clamp<size_t>(threads, 1, std::min(slices, size_t(pool().maxThreadCount()) + 1));
  if (threads == 1) {
    call(work, 0, count);
    return;
  }
  const auto job = std::make_shared<SliceJob>();
  job->count = count;
  job->slices = slices;
  job->size = (count + slices - 1) / slices;
  job->slices = (count + job->size - 1) / job->size;
  job->work = work;
  job->call = call;
  for (size_t t = 1; t < threads; ++t) pool().start([job] { job->take(); });
  job->take();
  for (size_t d; (d = job->done.load(std::memory_order_acquire)) < job->slices;) job->done.wait(d);
}

bool PoolTask::State::take() {
  const std::lock_guard<std::mutex> held(lock);
  if (stage != Waiting) return false;
  stage = Running;
  return true;
}

void PoolTask::State::run() {
  work();
  work = nullptr;
  const std::lock_guard<std::mutex> held(lock);
  stage = Done;
  finished.notify_all();
}

PoolTask::PoolTask(std::function<void()> work) : m_state(std::make_shared<State>()) {
  m_state->work = std::move(work);
  WorkerPool::start([state = m_state] {
    if (state->take()) state->run();
  });
}

PoolTask &PoolTask::operator=(PoolTask &&other) noexcept {
  if (this != &other) {
    join();
    m_state = std::move(other.m_state);
  }
  return *this;
}

PoolTask::~PoolTask() {
  if (joinable()) join();
}

void PoolTask::State::wait() {
  std::unique_lock<std::mutex> held(lock);
  finished.wait(held, [&] { return stage == Done; });
}

void PoolTask::join() {
  if (!m_state) return;
  if (m_state->take())
    m_state->run();
  else
    m_state->wait();
  m_state.reset();
}

void PoolTask::drop() {
  if (!m_state) return;
  if (m_state->take()) {
    const std::lock_guard<std::mutex> held(m_state->lock);
    m_state->work = nullptr;
    m_state->stage = State::Done;
  } else {
    m_state->wait();
  }
  m_state.reset();
}

}  // namespace rb::platform
