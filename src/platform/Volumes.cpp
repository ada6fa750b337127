// The parts of the volumes that every platform layer shares.
#include "Volumes.h"

#include <QDir>
#include <QStorageInfo>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace rb::platform {

QString homeFolder() { return QDir::cleanPath(QDir::homePath()); }

FileResult volumeSpace(const QString &root, int timeoutMs, VolumeSpace &out) {
  // Shared with the asking thread, which may outlive this call on a volume that never
  // answers; it holds nothing of the caller's. A thread of its own, not one of the worker
  // pool's: a call that never returns would keep that thread from the pool for good.
  struct Answer {
    std::mutex lock;
    std::condition_variable given;
    bool done = false, valid = false;
    VolumeSpace space;
  };
  const auto answer = std::make_shared<Answer>();
  std::thread([answer, root] {
    const QStorageInfo info(root);
    const bool valid = info.isValid() && info.isReady();
    const VolumeSpace space{info.bytesTotal(), info.bytesAvailable()};
    const std::lock_guard<std::mutex> hold(answer->lock);
    answer->valid = valid;
    answer->space = space;
    answer->done = true;
    answer->given.notify_all();
  }).detach();
  std::unique_lock<std::mutex> wait(answer->lock);
  if (!answer->given.wait_for(wait, std::chrono::milliseconds(timeoutMs), [&] { return answer->done; }))
    return FileResult::fromErrno(ETIMEDOUT);
  if (!answer->valid) return FileResult::fromErrno(ENOENT);
  out = answer->space;
  return FileResult::success();
}

}  // namespace rb::platform
