#pragma once

#include <QByteArray>
#include <QList>

namespace rb::platform {

// One mount of the kernel's mount table (/proc/self/mountinfo).
struct MountEntry {
  unsigned major = 0, minor = 0;  // the device number its files carry
  QByteArray mountPoint;          // with the table's escapes undone
  QByteArray fsType;              // "ext4", "vfat", "fuse.fusefat", "fuseblk"
  QByteArray source;              // "/dev/sdb1", "tmpfs"
  QByteArray superOptions;        // the file system's own: "rw,serverino,vers=3.1.1"
  bool operator==(const MountEntry &) const = default;
};

// The mounts of a mount table's text, in its order; lines that are not a whole mount are
// passed over. A line is "36 35 98:0 /root /mnt/point rw,noatime master:1 - ext4 /dev/sda1
// rw": any number of optional fields before the "-"; a space, a tab, a line end and a
// backslash in a field written as \040, \011, \012 and \134.
QList<MountEntry> parseMountTable(const QByteArray &table);

// A field of the table with its escapes undone: a backslash and three octal digits are the
// byte they make; anything else is itself.
QByteArray unescapedMountField(const QByteArray &field);

}  // namespace rb::platform
