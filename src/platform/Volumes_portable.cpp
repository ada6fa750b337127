// The volumes as Qt reports them, for systems without an OS-specific file of their own.
#include "Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace rb::platform {

namespace {

// "C:/": a drive letter, labelled with the volume's own name.
bool isDriveRoot(const QString &root) {
  return root.size() == 3 && root[0].isLetter() && root[1] == QLatin1Char(':') && root[2] == QLatin1Char('/');
}

QString rootOf(const QStorageInfo &info) {
  const QString root = QDir::fromNativeSeparators(info.rootPath());
  return isDriveRoot(root) ? root.toUpper() : QDir::cleanPath(root);
}

Volume volumeAt(const QStorageInfo &info, const QString &root, const QString &homeRoot) {
  if (isDriveRoot(root)) {
    const QString name = info.displayName();  // the rootPath when the volume has no name
    return {root, Volume::Role::Other,
            QDir::fromNativeSeparators(name).compare(root, Qt::CaseInsensitive) == 0 ? QString() : name};
  }
  if (root == QLatin1String("/")) return {root, Volume::Role::Root, QString()};
  if (root == homeRoot) return {root, Volume::Role::Home, QString()};
  const QString name = root.section(QLatin1Char('/'), -1);
  return {root, Volume::Role::Other, name.isEmpty() ? root : name};
}

}  // namespace

QList<Volume> volumes() {
  const QStorageInfo homeVolume(homeFolder());
  const QString homeRoot = rootOf(homeVolume);
  QList<QStorageInfo> found = QStorageInfo::mountedVolumes();
  found.push_back(homeVolume);  // listed even where the mount table leaves it out

  QList<Volume> result;
  for (const QStorageInfo &info : found) {
    const QString root = rootOf(info);
    // A file mounted over a file (as containers do with /etc/hosts) is no place to browse.
    if (!info.isValid() || !info.isReady() || root.isEmpty() || !QFileInfo(root).isDir()) continue;
    if (std::any_of(result.cbegin(), result.cend(), [&](const Volume &v) { return v.root == root; }))
      continue;
    result.push_back(volumeAt(info, root, homeRoot));
  }
  // Drive letters in order; elsewhere the root first, then the home folder's volume.
  auto rank = [&](const Volume &v) {
    return v.root == QLatin1String("/") ? 0 : v.root == homeRoot && !isDriveRoot(v.root) ? 1 : 2;
  };
  std::sort(result.begin(), result.end(), [&](const Volume &a, const Volume &b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a.root < b.root;
  });
  return result;
}

}  // namespace rb::platform
