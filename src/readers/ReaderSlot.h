#pragma once

#include "ReaderQueue.h"
#include "platform/ReaderChannel.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace rb::readers {

// What every reader of a pool is started and held to.
struct ReaderSettings {
  QString program;
  int deadlineMs = 2000;         // for each file of a facts request
  int pictureDeadlineMs = 4000;  // for a picture
  int startMs = 10000;           // for a reader to start and say hello
  qint64 memoryCap = 0;
};

// How often the pool's readers were started, and how often one ended under a file.
struct ReaderTally {
  std::atomic<int> started{0};
  std::atomic<int> failed{0};
};

// One reader of the pool: a thread of its own that takes work from the queue and hands
// it to its reader process, starting one whenever none runs. A reader that crashes,
// aborts, reaches its cap, answers nonsense or passes the deadline of a file is ended;
// that file is answered with the cause, and the files after it in the same request go
// back to the front of the queue.
class ReaderSlot {
 public:
  ReaderSlot(const ReaderSettings &settings, ReaderQueue &queue, ReaderTally &tally);
  ~ReaderSlot();  // after the queue has stopped: ends its reader and its thread
  ReaderSlot(const ReaderSlot &) = delete;
  ReaderSlot &operator=(const ReaderSlot &) = delete;

 private:
  void Loop();
  void Run(const ReaderWork &work);
  std::optional<FileFacts> Ready(const std::shared_ptr<const platform::ReaderFolder> &folder);
  FileFacts End(bool kill);
  enum class Got { Frame, TimedOut, Closed, Garbled, Stopping };
  Got Receive(QByteArray &frame, std::unique_ptr<platform::SharedBlock> &block, int deadlineMs);

  const ReaderSettings &m_settings;
  ReaderQueue &m_queue;
  ReaderTally &m_tally;
  std::unique_ptr<platform::ReaderChannel> m_channel;      // made and ended on the slot's thread
  std::shared_ptr<const platform::ReaderFolder> m_folder;  // the folder the reader holds
  bool m_running = false;
  std::thread m_thread;
};

}  // namespace rb::readers
