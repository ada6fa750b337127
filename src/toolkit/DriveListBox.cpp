/*
 * Fills a combo box with the mounted volumes, the drive name as text and the volume root as data,
 * and tells the user's choices from the code's. Code moves the index under quiet(), which makes
 * chosen() return early, and then updates m_last itself. Change is emitted only by way of
 * chosen().
 */
#include "DriveListBox.h"

#include "DriveFolders.h"
#include "Failure.h"
#include "FolderFailure.h"
#include "platform/Volumes.h"

#include <QDir>

namespace rb {

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent) {
  fill(false);  // a reading of the mounts a moment old serves the lists of one window
  {
    const auto quiet = m_change.quiet();
    setCurrentIndex(qMax(0, indexOfDrive(platform::homeFolder())));
  }
  m_last = currentIndex();
  connect(this, &QComboBox::currentIndexChanged, this, &DriveListBox::chosen);
}

void DriveListBox::fill(bool fresh) {
  const auto quiet = m_change.quiet();
  clear();
  for (const platform::Volume &v : DriveFolders::Volumes(fresh)) addItem(DriveFolders::DriveName(v), v.root);
}

// Names are tried before paths, since a drive name begins with its root and so can look like an
// absolute path itself.
int DriveListBox::indexOfDrive(const QString &drive) const {
  const int named = findText(drive, Qt::MatchExactly);
  if (named >= 0 || !QDir::isAbsolutePath(drive)) return named;
  const QString root = DriveFolders::VolumeRootOf(drive);
  return root.isEmpty() ? -1 : findData(root);
}

QString DriveListBox::Drive() const { return currentText(); }

bool DriveListBox::setDrive(const QString &drive) {
  int i = indexOfDrive(drive);
  bool changed = false;
  if (i < 0) {
    changed = RefreshDrives();  // the drive may have been mounted since the list was read
    i = indexOfDrive(drive);
  }
  if (i < 0) throw DriveUnavailableFailure(drive);
  {
    const auto quiet = m_change.quiet();
    setCurrentIndex(i);
  }
  // The index can equal m_last although the drive changed: when RefreshDrives has already fallen
  // back to the home drive and that is the one asked for, `changed` carries the news.
  if (i == m_last) return changed;
  m_last = i;
  return true;
}

bool DriveListBox::RefreshDrives() {
  const QString root = currentData().toString();
  fill(true);
  int i = findData(root);
  const bool gone = i < 0;
  if (gone) i = qMax(0, indexOfDrive(platform::homeFolder()));
  {
    const auto quiet = m_change.quiet();
    setCurrentIndex(i);
  }
  // Read back rather than taken from i, as an empty list stays at -1 when 0 is asked for.
  m_last = currentIndex();
  return gone;
}

// The user's choice; code's choices raise Change in setDrive.
void DriveListBox::chosen(int index) {
  if (m_change.isQuiet() || index < 0 || index == m_last) return;
  m_last = index;
  m_change.raiseByUser();
}

}  // namespace rb
