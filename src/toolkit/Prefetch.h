#pragma once

#include <QCoreApplication>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace rb {

// A result worked out on a thread of its own while the program goes on, for the one caller
// that takes it: start-up reads the mount table and the remembered folders while the
// font database is being loaded. The work must touch no widget. Taking it waits for it;
// a program that ends first waits for it at the end, so no thread outlives the program.
template <typename T>
class Prefetch {
 public:
  explicit Prefetch(std::function<T()> work) : m_state(std::make_shared<State>()) {
    m_thread = std::thread([state = m_state, work = std::move(work)] {
      T value = work();
      const std::lock_guard lock(state->mutex);
      state->value = std::move(value);
      state->done = true;
      state->ready.notify_all();
    });
  }
  ~Prefetch() {
    if (m_thread.joinable()) m_thread.join();
  }
  Prefetch(const Prefetch &) = delete;
  Prefetch &operator=(const Prefetch &) = delete;

  // The result; only the first caller gets it, later ones get nothing.
  std::optional<T> take() {
    std::unique_lock lock(m_state->mutex);
    m_state->ready.wait(lock, [&] { return m_state->done; });
    std::optional<T> value = std::move(m_state->value);
    m_state->value.reset();
    return value;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    std::optional<T> value;
  };
  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

}  // namespace rb
