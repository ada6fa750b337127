#include "PictureCache.h"

#include <chrono>

namespace rb::view {

PictureCache::PictureCache(int maxCount, qint64 maxBytes) : m_maxCount(maxCount), m_maxBytes(maxBytes) {}

PictureCache::~PictureCache() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_waiting.reset();
  }
  m_changed.notify_all();
  m_worker.drop();
}

const PictureCache::Entry *PictureCache::find(const platform::NativePath &file, const PictureRequest &request,
                                              const platform::FileStamp &stamp) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (!it->job.is(file, request)) continue;
    if (!(it->stamp == stamp)) return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, it);
    return &m_entries.front();
  }
  return nullptr;
}

void PictureCache::insert(const Job &job, const platform::FileStamp &stamp, const Picture &picture) {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->job.is(job.file, job.request)) {
      m_bytes -= it->picture.Bytes();
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
  m_entries.push_front({job, stamp, picture});
  m_bytes += picture.Bytes();
  // The newest picture stays even when it alone is over the bound.
  while (m_entries.size() > 1 && (int(m_entries.size()) > m_maxCount || m_bytes > m_maxBytes)) {
    m_bytes -= m_entries.back().picture.Bytes();
    m_entries.pop_back();
  }
}

Picture PictureCache::Load(const platform::NativePath &file, const PictureRequest &request,
                           const std::function<void()> &keepAlive) {
  platform::FileStamp now;
  const bool known = platform::fileStamp(file, now).ok();
  {
    std::unique_lock lock(m_mutex);
    if (m_waiting && m_waiting->is(file, request)) m_waiting.reset();
    // The read-ahead of this very picture is nearer its end than a fresh read would be.
    if (m_running && m_running->is(file, request)) {
      ++m_counts.waits;
      const auto over = [&] { return !m_running || !m_running->is(file, request); };
      while (!m_changed.wait_for(lock, std::chrono::milliseconds(10), over))
        if (keepAlive) {
          lock.unlock();
          keepAlive();
          lock.lock();
        }
    }
    if (known)
      if (const Entry *e = find(file, request, now)) {
        ++m_counts.hits;
        return e->picture;
      }
  }
  platform::FileStamp stamp;
  const Picture picture = LoadPicture(file.bytes(), request, &stamp, keepAlive);
  std::lock_guard lock(m_mutex);
  ++m_counts.reads;
  insert({file, request}, stamp, picture);
  return picture;
}

void PictureCache::Prefetch(const platform::NativePath &file, const PictureRequest &request) {
  if (!m_prefetching) return;
  platform::FileStamp now;
  const bool known = platform::fileStamp(file, now).ok();
  bool start = false;
  {
    std::lock_guard lock(m_mutex);
    if (!known || (m_running && m_running->is(file, request))) return;
    if (find(file, request, now)) return;
    m_waiting = Job{file, request};
    start = !m_working;
    m_working = true;
  }
  m_changed.notify_all();
  // The read-ahead before has left work() (m_working), so replacing it waits for no picture.
  if (start) m_worker = platform::PoolTask([this] { work(); });
}

namespace {

// How long the read-ahead's worker waits for the next picture before it goes back to the
// pool: a user stepping through pictures asks again within a second or two, and one thread
// reading them all reuses the memory each picture frees for the next (each thread keeps
// what it frees: pictures read on many threads would keep that much more).
constexpr auto Linger = std::chrono::seconds(2);

}  // namespace

void PictureCache::work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    if (!m_waiting && !m_stop) m_changed.wait_for(lock, Linger, [this] { return m_stop || m_waiting; });
    if (m_stop || !m_waiting) break;
    m_running = std::move(m_waiting);
    m_waiting.reset();
    const Job job = *m_running;
    lock.unlock();
    platform::FileStamp stamp;
    Picture picture;
    try {
      picture = LoadPicture(job.file.bytes(), job.request, &stamp);
    } catch (...) {
      // Told when the picture is wanted: Load reads it again and reports the cause.
    }
    lock.lock();
    if (!picture.isNull()) {
      ++m_counts.readAheads;
      insert(job, stamp, picture);
    }
    m_running.reset();
    m_changed.notify_all();
  }
  m_working = false;
  m_changed.notify_all();
}

// A read-ahead under way is not stopped and may add its picture afterwards.
void PictureCache::Clear() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
  m_bytes = 0;
}

PictureCache::Counts PictureCache::counts() const {
  std::lock_guard lock(m_mutex);
  return m_counts;
}

int PictureCache::CachedCount() const {
  std::lock_guard lock(m_mutex);
  return int(m_entries.size());
}

qint64 PictureCache::CachedBytes() const {
  std::lock_guard lock(m_mutex);
  return m_bytes;
}

void PictureCache::WaitForReadAhead() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_running && !m_waiting; });
}

}  // namespace rb::view
