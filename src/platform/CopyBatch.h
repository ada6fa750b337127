#pragma once

#include "FileTransfer.h"

#include <memory>
#include <vector>

namespace rb::platform {

// Copies of several files in a row, flushed to the disk together: the disk writes one
// file while the next is read, and one flush covers many files. Each copy takes its name
// only in flush(), once it is on the disk, so until then none shows in its folder and a
// cancel or a kill leaves nothing of them. With removeSource the source of a copy goes
// once the copy has its name and that name is on the disk (a move to another volume).
class CopyBatch {
 public:
  explicit CopyBatch(TransferProgress *progress = nullptr);
  ~CopyBatch();  // what was not flushed is dropped, nameless
  CopyBatch(const CopyBatch &) = delete;
  CopyBatch &operator=(const CopyBatch &) = delete;

  // The most that waits for one flush: few enough bytes that the flush, which no cancel
  // can stop, ends within a tenth of a second or so; few enough open files.
  static constexpr qint64 MaxBytes = 64 << 20;
  static constexpr int MaxFiles = 64;

  struct Done {
    int tag = 0;
    FileResult result;
    bool named = false;  // the copy has its name (even when its source could not be removed)
  };

  // Copies the bytes now. A failure of the copy itself (source, target folder, a taken
  // name that must not be replaced, no space, a cancel) comes back here and leaves
  // nothing; otherwise the copy waits for flush(), which reports it under `tag`.
  FileResult add(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken, int tag,
                 bool removeSource = false);

  bool full() const;  // enough copies or bytes wait for the next flush
  bool empty() const;
  // Whether a copy of `bytes` still fits before the next flush (a large file is better
  // flushed on its own, so the copies before it are done when it starts).
  bool roomFor(qint64 bytes) const;

  // Flushes the waiting copies to the disk and names them, in the order they were added.
  // A cancel does not stop it: the copies are complete, and what it waits for is bounded.
  std::vector<Done> flush();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
