#include "DriveListBox.h"

#include "Failure.h"
#include "RowList.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>

namespace rb {

namespace {

QString driveName(const platform::Volume &v) {
  return v.label.isEmpty() ? v.root : v.root + QStringLiteral(" [") + v.label + QLatin1Char(']');
}

// On a separator boundary: "/media/card" holds "/media/card/DCIM", not "/media/cardx".
bool holds(const QString &root, const QString &path) {
  if (!path.startsWith(root)) return false;
  return root.endsWith(QLatin1Char('/')) || path.size() == root.size() ||
         path.at(root.size()) == QLatin1Char('/');
}

template <typename RootOf>
int holdingIndex(int count, RootOf rootOf, const QString &path) {
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count; ++i) {
    const QString root = rootOf(i);
    if (root.size() > bestLength && holds(root, path)) {
      best = i;
      bestLength = root.size();
    }
  }
  return best;
}

int volumeIndexOf(const QList<platform::Volume> &volumes, const QString &path) {
  return holdingIndex(
      int(volumes.size()), [&](int i) { return volumes.at(i).root; }, CleanFolderPath(path));
}

// The mounted volumes, read again at most once a second: every folder change asks which
// volume holds the folder, and reading the mount table each time costs more than the
// listing of a small folder.
QList<platform::Volume> mountedVolumes(bool fresh = false) {
  static QList<platform::Volume> read;
  static QElapsedTimer age;
  if (fresh || !age.isValid() || age.elapsed() > 1000) {
    read = platform::volumes();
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
  const QList<platform::Volume> volumes = mountedVolumes();
  const int i = volumeIndexOf(volumes, path);
  return i < 0 ? QString() : driveName(volumes.at(i));
}

QString DriveFolders::RootOfDriveName(const QString &name) {
  for (const platform::Volume &v : mountedVolumes())
    if (driveName(v) == name) return v.root;
  return QString();
}

QString DriveFolders::VolumeRootOf(const QString &path) {
  const QList<platform::Volume> volumes = mountedVolumes();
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

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent) {
  fill();
  {
    const auto quiet = m_change.quiet();
    setCurrentIndex(qMax(0, indexOfDrive(platform::homeFolder())));
  }
  m_last = currentIndex();
  connect(this, &QComboBox::currentIndexChanged, this, &DriveListBox::chosen);
}

void DriveListBox::fill() {
  const auto quiet = m_change.quiet();
  clear();
  for (const platform::Volume &v : mountedVolumes(true)) addItem(driveName(v), v.root);
}

int DriveListBox::indexOfDrive(const QString &drive) const {
  const int named = findText(drive, Qt::MatchExactly);
  if (named >= 0 || !QDir::isAbsolutePath(drive)) return named;
  return holdingIndex(
      count(), [this](int i) { return itemData(i).toString(); }, CleanFolderPath(drive));
}

QString DriveListBox::Drive() const { return currentText(); }

void DriveListBox::setDrive(const QString &drive) {
  int i = indexOfDrive(drive);
  if (i < 0) {
    RefreshDrives();  // the drive may have been mounted since the list was read
    i = indexOfDrive(drive);
  }
  if (i < 0)
    throw Failure(Failure::DeviceUnavailable, QStringLiteral("ドライブ「%1」は使用できません").arg(drive));
  {
    const auto quiet = m_change.quiet();
    setCurrentIndex(i);
  }
  if (i == m_last) return;
  m_last = i;
  m_change.raise();
}

void DriveListBox::RefreshDrives() {
  const QString root = currentData().toString();
  fill();
  int i = findData(root);
  const bool gone = i < 0;
  if (gone) i = qMax(0, indexOfDrive(platform::homeFolder()));
  {
    const auto quiet = m_change.quiet();
    setCurrentIndex(i);
  }
  m_last = currentIndex();
  if (gone) m_change.raise();
}

// The user's choice; code's choices raise Change in setDrive.
void DriveListBox::chosen(int index) {
  if (m_change.isQuiet() || index < 0 || index == m_last) return;
  m_last = index;
  m_change.raiseByUser();
}

}  // namespace rb
