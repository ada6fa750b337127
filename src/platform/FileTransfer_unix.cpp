/*
 * Answers questions about files by path, and renames, copies, compares and removes them, through
 * POSIX calls. The steps share no state: each call looks at the paths afresh and hands back the
 * errno it met as a FileResult. A move tries the plain rename first and falls back on a copy
 * through CopyBatch only when the rename reports another volume. Copies take that same road as a
 * batch of one.
 */
#include "FileTransfer.h"

#include "CopyBatch.h"
#include "FileSystem_unix.h"
#include "UnixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace rb::platform {

using namespace unix_files;

namespace {

bool statOf(const QByteArray &path, struct stat &st) { return ::stat(path.constData(), &st) == 0; }

// One copy, flushed and named, as a batch of one.
FileResult copyAlone(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                     TransferProgress *progress, bool removeSource) {
  CopyBatch batch(progress);
  const FileResult added = batch.add(source, target, whenTaken, 0, removeSource);
  // A refused entry has to return here, because front() below needs a batch that holds one.
  if (!added.ok()) return added;
  return batch.flush().front().result;
}

}  // namespace

// Facts describe the file a link leads to, while isLink tells of the path itself. A link that
// leads nowhere therefore fails here, though entryExists() finds it.
FileResult fileFacts(const QByteArray &path, FileFacts &out) {
  struct stat st, link;
  if (::lstat(path.constData(), &link) != 0) return FileResult::fromErrno(errno);
  // Only a link needs a second look, at what it leads to.
  if (!S_ISLNK(link.st_mode))
    st = link;
  else if (!statOf(path, st))
    return FileResult::fromErrno(errno);
  out.id = {quint64(st.st_dev), quint64(st.st_ino)};
  out.size = qint64(st.st_size);
  // Digits below a millisecond are dropped: 12 s and 345678901 ns become 12345 ms.
  out.modified =
      QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
  out.isFolder = S_ISDIR(st.st_mode);
  out.isLink = S_ISLNK(link.st_mode);
  return FileResult::success();
}

FileResult fileSize(const QByteArray &path, qint64 &size) {
  struct stat st;
  if (!statOf(path, st)) return FileResult::fromErrno(errno);
  size = qint64(st.st_size);
  return FileResult::success();
}

// lstat, so that a link that leads nowhere still counts as holding its name.
bool entryExists(const QByteArray &path) {
  struct stat st;
  return ::lstat(path.constData(), &st) == 0;
}

// Links are followed: a link and the file it leads to are the same. False when either path cannot
// be looked at.
bool isSameFile(const QByteArray &a, const QByteArray &b) {
  struct stat sa, sb;
  return statOf(a, sa) && statOf(b, sb) && sameIdentity(sa, sb);
}

// In here EALREADY marks two names of one file, kept apart from EEXIST, where another file has the
// name.
FileResult renameFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                      bool &acrossVolumes) {
  acrossVolumes = false;
  int err = 0;
  if (whenTaken == WhenTaken::Refuse) {
    // One call in the common case; a taken name is looked at only when it is refused.
    err = source == target ? EALREADY : renameNoReplaceAt({}, source, target, true).systemCode;
    if (err == EEXIST && isSameFile(source, target)) err = EALREADY;
  } else if (isSameFile(source, target)) {
    err = EALREADY;  // rename() between two links of one file does nothing and succeeds
  } else {
    // rename() would let a folder take the place of an empty one, so a folder as target is refused
    // beforehand. lstat lets a link to a folder pass, and the link itself is replaced.
    struct stat t;
    if (::lstat(target.constData(), &t) == 0 && S_ISDIR(t.st_mode))
      err = EISDIR;
    else if (::rename(source.constData(), target.constData()) != 0)
      err = errno;
  }
  // EXDEV is what sends moveFile() on to copying; other errors end the move as they are.
  acrossVolumes = err == EXDEV;
  return resultOf(err);
}

FileResult copyFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                    TransferProgress *progress) {
  return copyAlone(source, target, whenTaken, progress, false);
}

FileResult moveFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                    TransferProgress *progress) {
  bool across = false;
  const FileResult renamed = renameFile(source, target, whenTaken, across);
  return across ? copyAlone(source, target, whenTaken, progress, true) : renamed;
}

// A link to a folder is not a folder to lstat, so the link is removed and what it leads to stays.
FileResult removeFile(const QByteArray &path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return FileResult::fromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileResult::fromErrno(EISDIR);
  return FileResult::fromErrno(::unlink(path.constData()) == 0 ? 0 : errno);
}

// Files that differ are a success with `same` false; on a failure `same` is false too and says
// nothing about the contents.
FileResult sameContents(const QByteArray &a, const QByteArray &b, bool &same, TransferProgress *progress) {
  same = false;
  UnixFd fa, fb;
  struct stat sa, sb;
  if (const int err = openSource(a, fa, sa)) return FileResult::fromErrno(err);
  if (const int err = openSource(b, fb, sb)) return FileResult::fromErrno(err);
  if (sa.st_size != sb.st_size) return FileResult::success();
  if (sameIdentity(sa, sb)) {
    same = true;
    return FileResult::success();
  }
  constexpr qint64 Step = 1 << 20;
  QByteArray ba(Step, Qt::Uninitialized), bb(Step, Qt::Uninitialized);
  for (;;) {
    if (TransferProgress::cancelled(progress)) return FileResult::fromErrno(ECANCELED);
    const ssize_t na = ::read(fa.get(), ba.data(), Step);
    if (na < 0) return FileResult::fromErrno(errno);
    ssize_t nb = 0;
    // A read may give fewer bytes than asked, so the second file is read until it matches the
    // first one's count: for 1048576 bytes, a first read of 4096 leaves 1044480 to ask for.
    while (nb < na) {
      const ssize_t n = ::read(fb.get(), bb.data() + nb, size_t(na - nb));
      if (n < 0) return FileResult::fromErrno(errno);
      if (n == 0) break;
      nb += n;
    }
    if (nb != na || std::memcmp(ba.constData(), bb.constData(), size_t(na)) != 0)
      return FileResult::success();
    if (na == 0) {
      same = true;
      return FileResult::success();
    }
  }
}

FileResult readFileStart(const QByteArray &path, qint64 limit, QByteArray &out) {
  UnixFd fd;
  struct stat st;
  if (const int err = openSource(path, fd, st)) return FileResult::fromErrno(err);
  // The smaller of the two sets the buffer: a limit of 512 on a file of 100 bytes reads 100.
  out.resize(qMin<qint64>(limit, qint64(st.st_size)));
  qint64 done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd.get(), out.data() + done, size_t(out.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileResult::fromErrno(errno);
    }
    if (n == 0) break;
    done += n;
  }
  // A file that shrank since it was opened ends early; the unfilled tail must not reach the
  // caller.
  out.truncate(done);
  return FileResult::success();
}

}  // namespace rb::platform
