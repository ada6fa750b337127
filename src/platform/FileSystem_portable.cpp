// The file calls through Qt alone, for systems without an OS-specific file of their own.
// Qt offers no error codes for these calls, so a failure is explained by looking at the
// paths afterwards; the checks come first where they keep Qt from doing something worse.
#include "FileSystem.h"

#include "ClaimRecord.h"
#include "NativePath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace rb::platform {

// The bytes never reach the OS here (every call takes the QString), so UTF-8 serves on
// every system; QFile::encodeName would use the ANSI code page on Windows and lose names.
QByteArray encodePath(const QString &path) { return path.toUtf8(); }

QString decodeName(const QByteArray &name) { return QString::fromUtf8(name); }

namespace {

// A dangling link is still a name that is taken.
bool entryExists(const QFileInfo &info) { return info.exists() || info.isSymLink(); }

FileResult failure(const QString &qtMessage) {
  FileResult r;
  r.error = FileError::Other;
  r.systemMessage = qtMessage;
  return r;
}

FileResult checkTargetFolder(const QString &folder) {
  const QFileInfo info(folder);
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  if (!info.isDir()) return FileResult::fromErrno(ENOTDIR);
  return FileResult::success();
}

// Across volumes QFile::rename falls back to copy-and-remove, and the copy is committed
// over whatever holds the name by then; a move between volumes is refused instead.
bool onDifferentVolumes(const QString &fromFolder, const QString &toFolder) {
  if (fromFolder == toFolder) return false;
  return QStorageInfo(fromFolder).rootPath() != QStorageInfo(toFolder).rootPath();
}

// The cause of a rename that Qt refused, read from the paths as they are now.
FileResult explainRenameFailure(const QString &from, const QString &to, const QString &qtMessage) {
  const QFileInfo source(from), target(to);
  if (!entryExists(source)) return FileResult::fromErrno(ENOENT);
  if (!QFileInfo(source.absolutePath()).isWritable() || !QFileInfo(target.absolutePath()).isWritable())
    return FileResult::fromErrno(EACCES);
  if (entryExists(target)) return FileResult::fromErrno(EEXIST);
  return failure(qtMessage);
}

// An exclusive create asks the file system itself whether a name is free: a plain look
// may still see a file that has just gone (FUSE volumes remember names for a while). The
// empty file it made goes again at once.
bool nameIsFree(const QString &name) {
  const ClaimRecord::Claim record(encodePath(name));
  QFile claim(name);
  if (!claim.open(QIODevice::NewOnly)) return false;
  claim.close();
  claim.remove();
  return true;
}

// A case-only change that Qt refused because it took the new spelling for another file
// (FUSE volumes give each spelling an inode of its own): the file goes aside under a free
// name, then to the new one, and comes back when that name belongs to another file.
FileResult renameThroughAside(const QString &from, const QString &to) {
  const QString stem = QFileInfo(from).absolutePath() +
                       QStringLiteral("/renbanker-%1-").arg(QCoreApplication::applicationPid());
  QString aside;
  for (int k = 0; k < 100; ++k) {
    aside = stem + QString::number(k) + QStringLiteral(".tmp");
    if (!entryExists(QFileInfo(aside))) break;
  }
  const ClaimRecord::Aside record(encodePath(from), encodePath(aside));
  if (!QFile::rename(from, aside)) return explainRenameFailure(from, aside, QString());
  if (nameIsFree(to) && QFile::rename(aside, to)) return FileResult::success();
  QFile::rename(aside, from);
  return FileResult::fromErrno(EEXIST);
}

// Whether a broken link leads from link to link back where it has been, rather than to
// a name that is not there.
bool leadsRound(const QFileInfo &link) {
  QStringList seen{link.absoluteFilePath()};
  QFileInfo at = link;
  for (int hops = 0; hops < 40 && at.isSymLink(); ++hops) {
    const QString next = at.symLinkTarget();
    if (seen.contains(next)) return true;
    seen << next;
    at = QFileInfo(next);
  }
  return at.isSymLink();
}

}  // namespace

FileResult renameNoReplace(const QString &from, const QString &to) {
  const QFileInfo source(from), target(to);
  if (from == to) return entryExists(source) ? FileResult::success() : FileResult::fromErrno(ENOENT);
  if (!entryExists(source)) return FileResult::fromErrno(ENOENT);
  // A name that is taken is refused here, before Qt's own check, which follows links and
  // so lets a dangling link through to its copy fallback. Only a case-only change goes on
  // with a taken name: QFile::rename renames when both names are the same file and
  // refuses when they are two.
  const bool dangling = target.isSymLink() && !target.exists();
  if (entryExists(target) && (!isCaseOnlyChange(from, to) || dangling) && !nameIsFree(to))
    return FileResult::fromErrno(EEXIST);
  if (const FileResult folder = checkTargetFolder(target.absolutePath()); !folder.ok()) return folder;
  if (onDifferentVolumes(source.absolutePath(), target.absolutePath())) return FileResult::fromErrno(EXDEV);

  QFile file(from);
  if (file.rename(to)) return FileResult::success();
  if (isCaseOnlyChange(from, to) && entryExists(target)) return renameThroughAside(from, to);
  return explainRenameFailure(from, to, file.errorString());
}

FileResult fileLength(const QString &path, qint64 &length) {
  const QFileInfo info(path);
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  if (info.isDir()) return FileResult::fromErrno(EISDIR);
  length = info.size();
  return FileResult::success();
}

FileResult fileLength(const QString &folder, const QByteArray &name, qint64 &length) {
  return fileLength(NativePath::fromText(folder).joined(name).text(), length);
}

FileResult makeFolder(const QString &path) {
  const QFileInfo info(path);
  if (entryExists(info)) return FileResult::fromErrno(EEXIST);
  const QString parent = info.absolutePath();
  if (const FileResult checked = checkTargetFolder(parent); !checked.ok()) return checked;
  if (QDir().mkdir(path)) return FileResult::success();
  // Qt says only that it failed: the cause is read from the paths.
  if (entryExists(QFileInfo(path))) return FileResult::fromErrno(EEXIST);
  if (QStorageInfo(parent).isReadOnly()) return FileResult::fromErrno(EROFS);
  if (!QFileInfo(parent).isWritable()) return FileResult::fromErrno(EACCES);
  const QString name = info.fileName();
  if (name.size() > 255 || name.toUtf8().size() > 255) return FileResult::fromErrno(ENAMETOOLONG);
  FileResult unexplained;
  unexplained.error = FileError::NotMade;
  return unexplained;
}

FileResult checkFolder(const QString &folder) {
  const QFileInfo info(folder);
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  if (!info.isDir()) return FileResult::fromErrno(ENOTDIR);
  // Searching a folder needs the execute right on Unix; Qt reports it for every folder elsewhere.
  if (!info.isReadable() || !info.isExecutable()) return FileResult::fromErrno(EACCES);
  return FileResult::success();
}

namespace {

// Qt gives neither device nor inode: the times and the size tell versions apart.
FileResult stampOf(const QFileInfo &info, FolderStamp &out) {
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  out = {};
  out.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
  out.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
  out.size = info.size();
  return FileResult::success();
}

}  // namespace

FileResult folderStamp(const QString &folder, FolderStamp &out) { return stampOf(QFileInfo(folder), out); }

FileResult fileStamp(const NativePath &file, FileStamp &out) {
  const QFileInfo info(file.text());
  if (info.isDir()) return FileResult::fromErrno(EISDIR);
  return stampOf(info, out);
}

FileResult openForReading(const NativePath &path, QFile &file, FileStamp &stamp) {
  if (const FileResult r = fileStamp(path, stamp); !r.ok()) return r;
  file.setFileName(path.text());
  if (file.open(QIODevice::ReadOnly)) return FileResult::success();
  return file.error() == QFileDevice::PermissionsError ? FileResult::fromErrno(EACCES)
                                                       : failure(file.errorString());
}

FileResult readFolder(const QString &folder, FolderEntries &out) {
  out = {};
  if (const FileResult checked = checkFolder(folder); !checked.ok()) return checked;
  // With QDir::System broken links come too: a dangling one lists nothing, one that goes
  // round in a circle is told; sockets and devices list nothing. Without QDir::Hidden
  // the entries the system hides are left out (the dot-names checked below too, as
  // Windows hides by attribute). Qt skips a name it cannot decode (bytes that are not
  // UTF-8 on Linux), so every name listed here is faithful.
  const QFileInfoList entries = QDir(folder).entryInfoList(
      QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo &entry : entries) {
    if (entry.fileName().startsWith(QLatin1Char('.'))) continue;
    if (entry.isSymLink() && !entry.exists()) {
      if (leadsRound(entry))
        out.unexamined.push_back({encodePath(entry.fileName()), FileResult::fromErrno(ELOOP)});
      continue;
    }
    if (entry.isDir())
      out.folders.push_back(encodePath(entry.fileName()));
    else if (entry.isFile())
      out.files.push_back(encodePath(entry.fileName()));
  }
  return FileResult::success();
}

}  // namespace rb::platform
