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
  // (Failure::DeviceUnavailable). True when the drive changed; Change is raised by the
  // user's choice only, and the code that sets a drive calls what must follow.
  bool setDrive(const QString &drive);

  // Re-reads the mounted volumes, keeping the current drive; true when that drive has
  // gone and the list shows the home folder's instead.
  bool RefreshDrives();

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
