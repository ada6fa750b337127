#pragma once

#include "platform/NativePath.h"
#include "platform/WorkerPool.h"
#include "toolkit/LoadPicture.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>

namespace rb::view {

// The pictures of view mode: the last few shown or read ahead, bounded in count and in
// bytes, and one picture read ahead on a worker thread while the user looks at the
// current one. Load itself is synchronous: it returns the picture, from the cache, from
// the read-ahead under way (waited for), or read there and then. A cached picture is
// used only while its file is unchanged.
class PictureCache {
 public:
  explicit PictureCache(int maxCount = 8, qint64 maxBytes = qint64(64) << 20);
  ~PictureCache();
  PictureCache(const PictureCache &) = delete;
  PictureCache &operator=(const PictureCache &) = delete;

  // Fails as LoadPicture does. `keepAlive` (when given) runs on the caller's thread every
  // few milliseconds while a reader or the read-ahead is waited for.
  Picture Load(const platform::NativePath &file, const PictureRequest &request,
               const std::function<void()> &keepAlive = {});

  // Starts reading the file ahead, unless it is cached or already being read. A newer
  // request replaces one that has not started; a read-ahead that fails is forgotten (Load
  // reports the failure when the picture is wanted).
  void Prefetch(const platform::NativePath &file, const PictureRequest &request);
  void setPrefetching(bool on) { m_prefetching = on; }

  // Forgets every picture (the read-ahead under way still ends).
  void Clear();

  struct Counts {
    int hits = 0;        // found in the cache
    int waits = 0;       // waited for the read-ahead of the same file
    int reads = 0;       // read by Load itself
    int readAheads = 0;  // read ahead and kept
  };
  Counts counts() const;
  int CachedCount() const;
  qint64 CachedBytes() const;
  void WaitForReadAhead();  // until no read-ahead is under way or waiting

 private:
  struct Job {
    platform::NativePath file;
    PictureRequest request;
    bool is(const platform::NativePath &f, const PictureRequest &r) const {
      return file == f && request == r;
    }
  };
  struct Entry {
    Job job;
    platform::FileStamp stamp;
    Picture picture;
  };

  const Entry *find(const platform::NativePath &file, const PictureRequest &request,
                    const platform::FileStamp &stamp);
  void insert(const Job &job, const platform::FileStamp &stamp, const Picture &picture);
  void work();

  const int m_maxCount;
  const qint64 m_maxBytes;
  bool m_prefetching = true;

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::list<Entry> m_entries;  // most recently used first
  qint64 m_bytes = 0;
  std::optional<Job> m_waiting, m_running;
  Counts m_counts;
  bool m_stop = false;
  bool m_working = false;  // a read-ahead is handed to the workers, and takes what comes next
  platform::PoolTask m_worker;
};

}  // namespace rb::view
