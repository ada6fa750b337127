#pragma once

#include <QList>
#include <QString>

// The volumes a user browses, as the drive lists show them.
namespace rb::platform {

struct Volume {
  QString root;   // mount point, e.g. "/" or "/media/user/CARD"
  QString label;  // a short name for the list
};

// The root file system, the volume holding the home folder, and removable media
// (under /media, /run/media and /mnt); on Windows the drive letters.
QList<Volume> volumes();

QString homeFolder();

}  // namespace rb::platform
