#pragma once

#include "ControlEvent.h"

#include <QComboBox>
#include <QString>

namespace rb {

// The drive list of a pane: the volumes a user browses (the root file system, the home
// folder's volume, removable media). Each drive keeps its own current folder, the last
// folder a folder list showed on it (see DriveFolders.h).
class DriveListBox : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveListBox(QWidget *parent = nullptr);

  // The drive name, as shown: the volume's root and its label, e.g. "/ [ルート]".
  // At first the drive of the home folder.
  QString Drive() const;
  // Accepts a drive name or any path on a volume; an unknown drive fails
  // (Failure::DeviceUnavailable). Change is raised when the drive changes.
  void setDrive(const QString &drive);

  // Re-reads the mounted volumes, keeping the current drive.
  void RefreshDrives();

 signals:
  void Change();

 private:
  void fill(bool fresh);
  void chosen(int index);
  int indexOfDrive(const QString &drive) const;
  ControlEvent m_change{this, [this] { emit Change(); }};
  int m_last = -1;
};

}  // namespace rb
