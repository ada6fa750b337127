#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>
#include <atomic>

// Copy, move and delete of single files, for the transfers. Paths are native bytes (as
// encodePath and FileListBox::NativeName give them), so a name that is not valid text is
// still reached by what it really is. A call that runs long (a copy) reports its progress
// and can be stopped from another thread.
namespace rb::platform {

// What a file is, as the file system knows it: the same file under two names (a second
// link, a bind mount, ".." in a path) has one identity.
struct FileId {
  quint64 device = 0;
  quint64 inode = 0;
  bool operator==(const FileId &) const = default;
};

struct FileFacts {
  FileId id;
  qint64 size = 0;
  QDateTime modified;  // local time
  bool isFolder = false;
  bool isLink = false;  // the name itself is a symbolic link (the other facts are its target's)
};

// The facts of the file a path names, following links. NotFound when nothing is there.
FileResult fileFacts(const QByteArray &path, FileFacts &out);

// The size of the file a path names (following links), without the other facts.
FileResult fileSize(const QByteArray &path, qint64 &size);

// Whether anything has the name (a link that leads nowhere too).
bool entryExists(const QByteArray &path);

// Whether two paths name one file; false when either is missing.
bool isSameFile(const QByteArray &a, const QByteArray &b);

// Shared between a worker that copies and the thread that watches it.
struct TransferProgress {
  std::atomic<qint64> bytes{0};  // bytes written so far; every call adds to it
  std::atomic<bool> cancel{false};
  // The file being copied now: its size, and how much of it is written.
  std::atomic<qint64> fileSize{0}, fileBytes{0};

  static bool cancelled(const TransferProgress *p) { return p && p->cancel.load(std::memory_order_relaxed); }
  static void startFile(TransferProgress *p, qint64 size) {
    if (!p) return;
    p->fileBytes.store(0, std::memory_order_relaxed);
    p->fileSize.store(size, std::memory_order_relaxed);
  }
  static void add(TransferProgress *p, qint64 n) {
    if (!p) return;
    p->bytes.fetch_add(n, std::memory_order_relaxed);
    p->fileBytes.fetch_add(n, std::memory_order_relaxed);
  }
};

enum class WhenTaken {
  Refuse,   // an existing target fails with AlreadyExists and stays as it is
  Replace,  // an existing file is replaced, in one step, once the new one is complete
};

// Copies the file `source` (a link: the file it points to) to the full name `target`.
// The copy is written under a name of its own in the target folder, flushed to the disk,
// then given its name; a failure, a cancel or a kill leaves the target as it was (or
// complete), and a failed or cancelled copy leaves nothing behind. The copy keeps the
// modified time and the permission bits. A target that is the source itself fails with
// SameFile. Cancelled when `progress->cancel` was set.
FileResult copyFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                    TransferProgress *progress = nullptr);

// Moves the file (or link) `source` to the full name `target`: a rename within one file
// system; across file systems a copy as copyFile makes it, flushed, then the source is
// removed. The source goes only once its copy is complete.
FileResult moveFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                    TransferProgress *progress = nullptr);

// The first half of moveFile: the rename. When the target lies on another file system
// nothing is done and acrossVolumes is set (CopyBatch with removeSource does the rest).
FileResult renameFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                      bool &acrossVolumes);

// Removes a file (or a link) for good. A folder is refused.
FileResult removeFile(const QByteArray &path);

// Whether two files hold the same bytes (read both; the sizes are compared first).
FileResult sameContents(const QByteArray &a, const QByteArray &b, bool &same,
                        TransferProgress *progress = nullptr);

// Up to `limit` bytes of a file from its start (a thumbnail's source).
FileResult readFileStart(const QByteArray &path, qint64 limit, QByteArray &out);

}  // namespace rb::platform
