#pragma once

#include "FolderHandle.h"
#include "MountInfo.h"

#include <QList>

#include <sys/types.h>

namespace rb::platform {

// The kernel's mount table, in the order the mounts were made; empty when it cannot be
// read. It is read from /proc alone: no mounted file system is asked anything, so a
// stalled network or FUSE mount holds nothing up.
QList<MountEntry> readMountTable();

// The kind of volume that holds files of device `device`, from the mount table and, for
// a FUSE block volume that does not say, from the volume's own boot sector.
VolumeKind volumeKindOf(dev_t device);

}  // namespace rb::platform
