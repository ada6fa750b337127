#pragma once

#include "FileResult.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The volumes a user browses, as the drive lists show them.
namespace rb::platform {

struct Volume {
  // What the volume is to the user, which the drive lists name in their own words.
  enum class Role { Root, Home, Other };
  QString root;  // mount point, e.g. "/" or "/media/user/CARD"
  Role role = Role::Other;
  QString name;  // Other: a short name of its own for the list (its folder's, a drive's label); may be empty
};

// The root file system, the volume holding the home folder, and removable media
// (under /media, /run/media and /mnt); on Windows the drive letters.
QList<Volume> volumes();

QString homeFolder();

struct VolumeSpace {
  qint64 total = 0;      // bytes
  qint64 available = 0;  // bytes the user may still write
};

// The size of the volume at `root`, asked only when wanted and never for long: the file
// system is asked on a thread of its own, and one that has not answered within
// `timeoutMs` (a stalled network or FUSE mount) fails with ETIMEDOUT; the caller goes on.
FileResult volumeSpace(const QString &root, int timeoutMs, VolumeSpace &out);

}  // namespace rb::platform
