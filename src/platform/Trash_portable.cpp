// The trash through Qt alone. Windows and macOS keep a trash of their own, which
// QFile::moveToTrash reaches. Elsewhere the freedesktop.org layout is written here with
// Qt's file calls; Qt's own version of it is not fit (with $XDG_DATA_HOME missing it
// writes into ./files of the current folder, and it never ends on a long name). Qt
// cannot read the sticky bit, so a volume's trash is always $topdir/.Trash-$uid.
#include "Trash.h"

#include "TrashNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace rb::platform {

namespace {

FileResult failure(FileError error, const QString &message) {
  FileResult r;
  r.error = error;
  r.systemMessage = message;
  return r;
}

[[maybe_unused]] FileResult fromQt(const QFile &file) {
  const QFileInfo info(file.fileName());
  if (!info.exists() && !info.isSymLink()) return FileResult::fromErrno(ENOENT);
  if (!QFileInfo(info.absolutePath()).isWritable()) return FileResult::fromErrno(EACCES);
  return failure(FileError::Other, file.errorString());
}

}  // namespace

struct Trash::Impl {};

Trash::Trash() : d(std::make_unique<Impl>()) {}
Trash::~Trash() = default;

#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)

FileResult Trash::put(const QByteArray &path) {
  QFile file(decodeName(path));
  if (file.moveToTrash()) return FileResult::success();
  return fromQt(file);
}

#else

namespace {

QString nearestExisting(QString path) {
  while (!QFileInfo::exists(path) && path.contains(QLatin1Char('/'))) path = QFileInfo(path).absolutePath();
  return path;
}

// A new folder only its owner may enter (where the file system keeps rights at all).
bool makeOwnFolder(const QString &path) {
  if (QFileInfo(path).isDir()) return true;
  if (!QDir().mkpath(path)) return false;
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return true;
}

bool makeTrash(const QString &root) {
  return makeOwnFolder(root) && makeOwnFolder(root + QStringLiteral("/files")) &&
         makeOwnFolder(root + QStringLiteral("/info"));
}

// Info file first (made exclusively), then the file under the same name; a name taken
// in either place moves on to the next.
FileResult putInto(const QString &root, const QString &path, const QByteArray &infoPath) {
  const QByteArray name = encodePath(QFileInfo(path).fileName());
  const QByteArray text = trashInfoText(
      infoPath, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8());
  constexpr long NameMax = 255;
  for (int k = 1; k <= MaxTrashCandidates; ++k) {
    const QByteArray candidate = trashCandidate(name, k, NameMax - TrashInfoSuffixLength);
    if (candidate.isEmpty()) return FileResult::fromErrno(ENAMETOOLONG);
    const QString info = root + QStringLiteral("/info/") + decodeName(candidate + TrashInfoSuffix);
    QFile infoFile(info);
    if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (QFileInfo::exists(info)) continue;
      return failure(FileError::NoTrash, infoFile.errorString());
    }
    const bool written = infoFile.write(text) == text.size() && infoFile.flush();
    infoFile.close();
    if (!written) {
      QFile::remove(info);
      return failure(FileError::NoTrash, infoFile.errorString());
    }
    const FileResult moved = renameNoReplace(path, root + QStringLiteral("/files/") + decodeName(candidate));
    if (moved.ok()) return moved;
    QFile::remove(info);
    if (moved.error != FileError::AlreadyExists) return moved;
  }
  return FileResult::fromErrno(EEXIST);
}

}  // namespace

FileResult Trash::put(const QByteArray &nativePath) {
  const QString path = decodeName(nativePath);
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return FileResult::fromErrno(ENOENT);
  const QString folder = info.absolutePath();
  const QString volume = QStorageInfo(folder).rootPath();

  const QString home = decodeName(homeTrashPath());
  if (QStorageInfo(nearestExisting(home)).rootPath() == volume && makeTrash(home)) {
    const FileResult r = putInto(home, path, encodePath(info.absoluteFilePath()));
    if (r.systemCode != EXDEV) return r;
  }
  if (QStorageInfo(folder).isReadOnly()) return FileResult::fromErrno(EROFS);
  // Qt Core has no user id; the owner of the home folder stands for it.
  const uint uid = QFileInfo(QDir::homePath()).ownerId();
  const QString root =
      (volume == QLatin1String("/") ? QString() : volume) + QStringLiteral("/.Trash-") + QString::number(uid);
  if (!QFileInfo(root).exists() && !QFileInfo(root).isSymLink()) makeOwnFolder(root);
  const QFileInfo trashInfo(root);
  if (!trashInfo.isDir() || trashInfo.isSymLink() || trashInfo.ownerId() != uid || !makeTrash(root))
    return failure(FileError::NoTrash, QString());
  const QString real = QFileInfo(folder).canonicalFilePath();
  QString relative = QDir(volume).relativeFilePath(real);
  relative = relative == QLatin1String(".") ? info.fileName() : relative + QLatin1Char('/') + info.fileName();
  return putInto(root, path, encodePath(relative));
}

#endif

QByteArray homeTrashPath() {
  QByteArray data = qgetenv("XDG_DATA_HOME");
  if (!QDir::isAbsolutePath(decodeName(data))) data = encodePath(QDir::homePath()) + "/.local/share";
  while (data.size() > 1 && data.endsWith('/')) data.chop(1);
  return data + "/Trash";
}

}  // namespace rb::platform
