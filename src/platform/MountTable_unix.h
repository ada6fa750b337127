#pragma once

#include "FolderHandle.h"

#include <QByteArray>
#include <QList>

#include <sys/types.h>

namespace rb::platform {

// One mount of the kernel's mount table. The table is read from /proc alone: no mounted
// file system is asked anything, so a stalled network or FUSE mount holds nothing up.
struct MountEntry {
  unsigned major = 0, minor = 0;  // the device number its files carry
  QByteArray mountPoint;          // with the table's escapes undone
  QByteArray fsType;              // "ext4", "vfat", "fuse.fusefat", "fuseblk"
  QByteArray source;              // "/dev/sdb1", "tmpfs"
};

// The mounts in the order they were made; empty when the table cannot be read.
QList<MountEntry> readMountTable();

// The kind of volume that holds files of device `device`, from the mount table and, for
// a FUSE block volume that does not say, from the volume's own boot sector.
VolumeKind volumeKindOf(dev_t device);

}  // namespace rb::platform
