#include "DriveFolders.h"

#include "FolderText.h"
#include "Prefetch.h"

#include <QCoreApplication>

#include <QElapsedTimer>
#include <QHash>

namespace rb {

namespace {

// On a separator boundary: "/media/card" holds "/media/card/DCIM", not "/media/cardx".
bool holds(const QString &root, const QString &path) {
  if (!path.startsWith(root)) return false;
  return root.endsWith(QLatin1Char('/')) || path.size() == root.size() ||
         path.at(root.size()) == QLatin1Char('/');
}

// The volume with the longest root that holds the path, or -1.
int volumeIndexOf(const QList<platform::Volume> &volumes, const QString &path) {
  const QString clean = CleanFolderPath(path);
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < volumes.size(); ++i) {
    const QString &root = volumes.at(i).root;
    if (root.size() > bestLength && holds(root, clean)) {
      best = i;
      bestLength = root.size();
    }
  }
  return best;
}

// The mounted volumes, read again at most once a second: every folder change asks which
// volume holds the folder, and reading the mount table each time costs more than the
// listing of a small folder.
std::unique_ptr<Prefetch<QList<platform::Volume>>> &earlyVolumes() {
  static std::unique_ptr<Prefetch<QList<platform::Volume>>> early;
  return early;
}

QList<platform::Volume> mountedVolumes(bool fresh) {
  static QList<platform::Volume> read;
  static QElapsedTimer age;
  if (fresh || !age.isValid() || age.elapsed() > 1000) {
    std::optional<QList<platform::Volume>> early;
    if (earlyVolumes()) early = std::exchange(earlyVolumes(), nullptr)->take();
    read = early && !fresh ? std::move(*early) : platform::volumes();
    age.start();
  }
  return read;
}

QHash<QString, QString> &currentFolders() {
  static QHash<QString, QString> folders;
  return folders;
}

}  // namespace

QString DriveFolders::DriveNameOf(const QString &path) {
  const QList<platform::Volume> volumes = mountedVolumes(false);
  const int i = volumeIndexOf(volumes, path);
  return i < 0 ? QString() : DriveFolders::DriveName(volumes.at(i));
}

QString DriveFolders::RootOfDriveName(const QString &name) {
  for (const platform::Volume &v : mountedVolumes(false))
    if (DriveFolders::DriveName(v) == name) return v.root;
  return QString();
}

QString DriveFolders::VolumeRootOf(const QString &path) {
  const QList<platform::Volume> volumes = mountedVolumes(false);
  const int i = volumeIndexOf(volumes, path);
  return i < 0 ? QString() : volumes.at(i).root;
}

QString DriveFolders::CurrentFolder(const QString &volumeRoot) {
  const auto it = currentFolders().constFind(volumeRoot);
  if (it != currentFolders().constEnd()) return it.value();
  const QString home = platform::homeFolder();
  return VolumeRootOf(home) == volumeRoot ? home : volumeRoot;
}

void DriveFolders::SetCurrentFolder(const QString &folder) {
  const QString clean = CleanFolderPath(folder);
  const QString root = VolumeRootOf(clean);
  if (!root.isEmpty()) currentFolders().insert(root, clean);
}

QList<platform::Volume> DriveFolders::Volumes(bool fresh) { return mountedVolumes(fresh); }

void DriveFolders::Prefetch() {
  if (earlyVolumes() || !QCoreApplication::instance()) return;
  earlyVolumes() =
      std::make_unique<rb::Prefetch<QList<platform::Volume>>>([] { return platform::volumes(); });
  // Not taken by the program's end: waited for while the Qt it uses is still there.
  static const bool joinedAtEnd = [] {
    qAddPostRoutine([] { earlyVolumes().reset(); });
    return true;
  }();
  Q_UNUSED(joinedAtEnd);
}

QString DriveFolders::DriveName(const platform::Volume &v) {
  const QString label = v.role == platform::Volume::Role::Root   ? QStringLiteral("ルート")
                        : v.role == platform::Volume::Role::Home ? QStringLiteral("ホーム")
                                                                 : v.name;
  return label.isEmpty() ? v.root : v.root + QStringLiteral(" [") + label + QLatin1Char(']');
}

}  // namespace rb
