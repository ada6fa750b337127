#pragma once

#include "TakenDate.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace rb::platform {
class FolderHandle;
}
namespace rb::readers {
class ReaderPool;
}

namespace rb::rename {

// The dates the files of a folder are numbered by, kept for the session by file identity
// (device, inode, size, modified time): a preview followed by its run, or a second run in
// the same folder, reads each file's metadata once. A file changed since has another
// identity and is read again. The metadata is read by the window's reader processes, so a
// file that crashes or hangs its parser costs that file alone.
class TakenDates {
 public:
  explicit TakenDates(readers::ReaderPool &readers) : m_readers(readers) {}

  // What each named file of `folder` (bare native names) says, in the order asked: its
  // date taken (or digitised), else its modified time, with where the date came from and
  // the camera. `keepAlive` runs on the caller's thread every few milliseconds while the
  // readers read (the window passes what keeps it painting). A file that cannot be looked
  // at gets the modified time 0 (it is numbered first; the run itself then says why it
  // cannot be renamed).
  std::vector<TakenDate> Of(const platform::FolderHandle &folder, const std::vector<QByteArray> &names,
                            const std::function<void()> &keepAlive = {});

  // How many files had their metadata read (not found in what was kept).
  size_t reads() const { return m_reads.load(); }

 private:
  // Where the layer cannot tell one file from another (no inode numbers), its path
  // stands in for the device and the inode.
  struct Identity {
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0;
    QByteArray path;  // only where `inode` is 0
    bool operator==(const Identity &) const = default;
  };
  struct IdentityHash {
    size_t operator()(const Identity &i) const noexcept;
  };

  readers::ReaderPool &m_readers;
  std::mutex m_lock;
  std::unordered_map<Identity, TakenDate, IdentityHash> m_known;
  std::atomic<size_t> m_reads{0};
};

}  // namespace rb::rename
