// The transfers through Qt alone. Qt Core offers no file identity, no flush of a plain
// file and no replacing rename, so: a file is "the same" when its canonical path is;
// a copy is written through QSaveFile (which flushes and renames in one step) under a
// hidden name of its own and then given its name; a replacing move sets the old file
// aside until the new one has its name.
#include "FileTransfer.h"

#include "CopyBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace rb::platform {

namespace {

QString pathOf(const QByteArray &native) { return decodeName(native); }

bool entryExists(const QFileInfo &info) { return info.exists() || info.isSymLink(); }

FileResult failure(const QString &message) {
  FileResult r;
  r.error = FileError::Other;
  r.systemMessage = message;
  return r;
}

FileResult sameFileResult() {
  FileResult r = FileResult::fromErrno(EEXIST);
  r.error = FileError::SameFile;
  return r;
}

bool sameCanonical(const QFileInfo &a, const QFileInfo &b) {
  const QString ca = a.canonicalFilePath();
  return !ca.isEmpty() && ca == b.canonicalFilePath();
}

// Why Qt could not write into a folder, read from the folder as it is now.
FileResult explainWriteFailure(const QString &folder, const QString &qtMessage) {
  const QFileInfo info(folder);
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  if (!info.isDir()) return FileResult::fromErrno(ENOTDIR);
  if (!info.isWritable()) return FileResult::fromErrno(EACCES);
  const QStorageInfo volume(folder);
  if (volume.isReadOnly()) return FileResult::fromErrno(EROFS);
  if (volume.bytesAvailable() == 0) return FileResult::fromErrno(ENOSPC);
  return failure(qtMessage);
}

QString hiddenName(const QString &folder, int k) {
  return folder + QStringLiteral("/.renbanker-%1-%2.part").arg(QCoreApplication::applicationPid()).arg(k);
}

// After the file has its name: some FUSE file systems stamp the time on a rename.
void keepAttributes(const QString &path, const QFileInfo &source) {
  QFile::setPermissions(path, source.permissions());
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) f.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
}

// Writes the bytes of `in` through a QSaveFile to `name`, flushed and renamed over it.
FileResult writeThrough(QFile &in, const QString &name, TransferProgress *progress) {
  QSaveFile out(name);
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly))
    return explainWriteFailure(QFileInfo(name).absolutePath(), out.errorString());
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  TransferProgress::startFile(progress, in.size());
  for (;;) {
    if (TransferProgress::cancelled(progress)) {
      out.cancelWriting();
      return FileResult::fromErrno(ECANCELED);
    }
    const qint64 n = in.read(buffer.data(), buffer.size());
    if (n < 0) return failure(in.errorString());
    if (n == 0) break;
    if (out.write(buffer.constData(), n) != n) {
      const FileResult r = explainWriteFailure(QFileInfo(name).absolutePath(), out.errorString());
      out.cancelWriting();
      return r;
    }
    TransferProgress::add(progress, n);
  }
  if (!out.commit()) return explainWriteFailure(QFileInfo(name).absolutePath(), out.errorString());
  return FileResult::success();
}

FileResult copyPortable(const QString &src, const QString &dst, WhenTaken whenTaken,
                        TransferProgress *progress) {
  const QFileInfo source(src), target(dst);
  if (!source.exists()) return FileResult::fromErrno(ENOENT);
  if (source.isDir()) return FileResult::fromErrno(EISDIR);
  if (entryExists(target)) {
    if (sameCanonical(source, target)) return sameFileResult();
    if (whenTaken == WhenTaken::Refuse) return FileResult::fromErrno(EEXIST);
    if (target.isDir()) return FileResult::fromErrno(EISDIR);
  }
  const QString folder = target.absolutePath();
  if (!QFileInfo(folder).isDir()) return FileResult::fromErrno(QFileInfo(folder).exists() ? ENOTDIR : ENOENT);
  QFile in(src);
  if (!in.open(QIODevice::ReadOnly))
    return source.isReadable() ? failure(in.errorString()) : FileResult::fromErrno(EACCES);

  // QSaveFile writes through a link to the file it leads to: a link that holds the name
  // is replaced as any other file, by a rename, below.
  const bool replacesLink = whenTaken == WhenTaken::Replace && target.isSymLink();
  if (whenTaken == WhenTaken::Replace && !replacesLink) {
    const FileResult r = writeThrough(in, dst, progress);
    if (r.ok()) keepAttributes(dst, source);
    return r;
  }
  // A new name (or a link's): the copy is complete and flushed under a claimed hidden name first.
  QString hidden;
  for (int k = 0; k < 1000 && hidden.isEmpty(); ++k) {
    QFile claim(hiddenName(folder, k));
    if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) hidden = claim.fileName();
  }
  if (hidden.isEmpty()) return explainWriteFailure(folder, QString());
  FileResult r = writeThrough(in, hidden, progress);
  if (r.ok() && replacesLink) {
    bool acrossVolumes = false;
    r = renameFile(encodePath(hidden), encodePath(dst), WhenTaken::Replace, acrossVolumes);
  } else if (r.ok()) {
    r = renameNoReplace(hidden, dst);
  }
  if (!r.ok()) {
    QFile::remove(hidden);
    return r;
  }
  keepAttributes(dst, source);
  return r;
}

bool onDifferentVolumes(const QString &a, const QString &b) {
  return QStorageInfo(QFileInfo(a).absolutePath()).rootPath() !=
         QStorageInfo(QFileInfo(b).absolutePath()).rootPath();
}

}  // namespace

FileResult fileFacts(const QByteArray &path, FileFacts &out) {
  const QFileInfo info(pathOf(path));
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  // No inode here: the canonical path stands for the file.
  out.id = {0, quint64(qHash(info.canonicalFilePath()))};
  out.size = info.size();
  out.modified = info.lastModified();
  out.isFolder = info.isDir();
  out.isLink = info.isSymLink();
  return FileResult::success();
}

FileResult fileSize(const QByteArray &path, qint64 &size) {
  const QFileInfo info(pathOf(path));
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  size = info.size();
  return FileResult::success();
}

bool entryExists(const QByteArray &path) { return entryExists(QFileInfo(pathOf(path))); }

bool isSameFile(const QByteArray &a, const QByteArray &b) {
  return sameCanonical(QFileInfo(pathOf(a)), QFileInfo(pathOf(b)));
}

FileResult copyFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                    TransferProgress *progress) {
  return copyPortable(pathOf(source), pathOf(target), whenTaken, progress);
}

FileResult renameFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                      bool &acrossVolumes) {
  acrossVolumes = false;
  const QString src = pathOf(source), dst = pathOf(target);
  const QFileInfo s(src), t(dst);
  if (!entryExists(s)) return FileResult::fromErrno(ENOENT);
  if (entryExists(t) && sameCanonical(s, t)) return sameFileResult();
  if (onDifferentVolumes(src, dst)) {
    acrossVolumes = true;
    return FileResult::fromErrno(EXDEV);
  }
  if (whenTaken == WhenTaken::Refuse || !entryExists(t)) return renameNoReplace(src, dst);
  if (t.isDir()) return FileResult::fromErrno(EISDIR);
  // The old file steps aside, and comes back when the new one cannot take its place.
  QString aside;
  for (int k = 0; k < 1000 && aside.isEmpty(); ++k) {
    const QString name = hiddenName(t.absolutePath(), k);
    if (renameNoReplace(dst, name).ok()) aside = name;
  }
  if (aside.isEmpty()) return explainWriteFailure(t.absolutePath(), QString());
  const FileResult r = renameNoReplace(src, dst);
  if (!r.ok()) {
    renameNoReplace(aside, dst);
    return r;
  }
  QFile::remove(aside);
  return r;
}

FileResult moveFile(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken,
                    TransferProgress *progress) {
  bool across = false;
  const FileResult renamed = renameFile(source, target, whenTaken, across);
  if (!across) return renamed;
  CopyBatch batch(progress);
  const FileResult added = batch.add(source, target, whenTaken, 0, true);
  return added.ok() ? batch.flush().front().result : added;
}

FileResult removeFile(const QByteArray &path) {
  const QString p = pathOf(path);
  const QFileInfo info(p);
  if (!entryExists(info)) return FileResult::fromErrno(ENOENT);
  if (info.isDir() && !info.isSymLink()) return FileResult::fromErrno(EISDIR);
  QFile file(p);
  if (file.remove()) return FileResult::success();
  return explainWriteFailure(info.absolutePath(), file.errorString());
}

FileResult sameContents(const QByteArray &a, const QByteArray &b, bool &same, TransferProgress *progress) {
  same = false;
  QFile fa(pathOf(a)), fb(pathOf(b));
  if (!fa.open(QIODevice::ReadOnly)) return failure(fa.errorString());
  if (!fb.open(QIODevice::ReadOnly)) return failure(fb.errorString());
  if (fa.size() != fb.size()) return FileResult::success();
  constexpr qint64 Step = 1 << 20;
  for (;;) {
    if (TransferProgress::cancelled(progress)) return FileResult::fromErrno(ECANCELED);
    const QByteArray ba = fa.read(Step), bb = fb.read(Step);
    if (ba != bb) return FileResult::success();
    if (ba.isEmpty()) break;
  }
  same = true;
  return FileResult::success();
}

FileResult readFileStart(const QByteArray &path, qint64 limit, QByteArray &out) {
  QFile f(pathOf(path));
  if (!f.open(QIODevice::ReadOnly)) return FileResult::fromErrno(f.exists() ? EACCES : ENOENT);
  out = f.read(limit);
  return FileResult::success();
}

}  // namespace rb::platform
