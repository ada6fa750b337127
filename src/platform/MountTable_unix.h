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

// Whether the files of a mount keep their numbers (st_ino) across a rename and a new
// mount, so a number found again is the same file. Not on FUSE file systems that number
// their nodes themselves (sshfs, rclone, s3fs, gvfs: by path, anew on every mount, a new
// one for every link), nor on FAT and exFAT (numbers from where the entry sits), nor on an
// SMB share mounted with noserverino (numbers the client makes up).
bool fileNumbersLast(const MountEntry &mount);
// The same for the volume that holds files of device `device`; true when the table does
// not name it.
bool fileNumbersLastOn(dev_t device);

}  // namespace rb::platform
