#pragma once

#include "platform/WorkerPool.h"

#include <functional>
#include <memory>
#include <optional>

namespace rb {

// A result worked out on the program's worker threads while the program goes on, for the
// one caller that takes it: start-up reads the mount table and the remembered folders
// while the font database is being loaded. The work must touch no widget. Taking it waits
// for it, or works it out there and then when no worker has started it yet; a program that
// ends first waits for what was started, so no work outlives the program.
template <typename T>
class Prefetch {
 public:
  explicit Prefetch(std::function<T()> work)
      : m_value(std::make_shared<std::optional<T>>()),
        m_task([value = m_value, work = std::move(work)] { *value = work(); }) {}
  ~Prefetch() { m_task.drop(); }
  Prefetch(const Prefetch &) = delete;
  Prefetch &operator=(const Prefetch &) = delete;

  // The result; only the first caller gets it, later ones get nothing.
  std::optional<T> take() {
    m_task.join();
    std::optional<T> value = std::move(*m_value);
    m_value->reset();
    return value;
  }

 private:
  std::shared_ptr<std::optional<T>> m_value;  // shared with the work, which may start late
  platform::PoolTask m_task;
};

}  // namespace rb
