#include "MountTable_unix.h"

#include <QFile>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace rb::platform {

namespace {

// The boot sector of a FAT or exFAT volume names its kind.
VolumeKind kindFromBootSector(const QByteArray &device) {
  const int fd = ::open(device.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return VolumeKind::Other;
  char sector[512];
  const ssize_t n = ::pread(fd, sector, sizeof sector, 0);
  ::close(fd);
  if (n != ssize_t(sizeof sector)) return VolumeKind::Other;
  return volumeKindOfBootSector(QByteArray(sector, sizeof sector));
}

}  // namespace

QList<MountEntry> readMountTable() {
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  if (!table.open(QIODevice::ReadOnly)) return {};
  return parseMountTable(table.readAll());
}

VolumeKind volumeKindOf(dev_t device) {
  const QList<MountEntry> mounts = readMountTable();
  for (auto it = mounts.crbegin(); it != mounts.crend(); ++it) {
    if (it->major != ::major(device) || it->minor != ::minor(device)) continue;
    const QByteArray &type = it->fsType;
    if (type == "vfat" || type == "msdos" || type == "fuse.fusefat" || type == "fuse.fatfs")
      return VolumeKind::Fat;
    if (type == "exfat" || type == "fuse.exfat" || type == "fuseblk.exfat") return VolumeKind::ExFat;
    if (type == "fuseblk") return kindFromBootSector(it->source);
    return VolumeKind::Other;
  }
  return VolumeKind::Other;
}

}  // namespace rb::platform
