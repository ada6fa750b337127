#pragma once

#include "platform/Volumes.h"

#include <QList>
#include <QString>

namespace rb {

// The per-drive current folders shared by all folder lists, as the OS keeps them
// per drive letter elsewhere.
class DriveFolders {
 public:
  // The drive name ("root [label]") of the volume holding the path.
  static QString DriveNameOf(const QString &path);
  // The volume root that a drive name stands for, or "" when it is no drive name.
  static QString RootOfDriveName(const QString &driveName);
  // The root of the volume holding the path: the longest volume root it lies under.
  static QString VolumeRootOf(const QString &path);
  // The drive's current folder: the last one shown on it, at first its root or, for the
  // volume holding the home folder, the home folder.
  static QString CurrentFolder(const QString &volumeRoot);
  static void SetCurrentFolder(const QString &folder);

  // The mounted volumes as the drive lists show them, read again at most once a second
  // unless fresh.
  static QList<platform::Volume> Volumes(bool fresh = false);
  // Starts reading them on a thread of its own, for the drive lists to come.
  static void Prefetch();
  // A volume's drive name: "root [label]", or the root alone.
  static QString DriveName(const platform::Volume &volume);
};

}  // namespace rb
