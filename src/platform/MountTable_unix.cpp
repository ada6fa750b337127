#include "MountTable_unix.h"

#include <QFile>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>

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

namespace {

// The newest mount of files of `device` (a later mount over the same device wins).
std::optional<MountEntry> mountOf(dev_t device) {
  const QList<MountEntry> mounts = readMountTable();
  for (auto it = mounts.crbegin(); it != mounts.crend(); ++it)
    if (it->major == ::major(device) && it->minor == ::minor(device)) return *it;
  return std::nullopt;
}

VolumeKind kindOfMount(const MountEntry &mount) {
  const QByteArray &type = mount.fsType;
  if (type == "vfat" || type == "msdos" || type == "fuse.fusefat" || type == "fuse.fatfs")
    return VolumeKind::Fat;
  if (type == "exfat" || type == "fuse.exfat" || type == "fuseblk.exfat") return VolumeKind::ExFat;
  if (type == "fuseblk") return kindFromBootSector(mount.source);
  return VolumeKind::Other;
}

}  // namespace

VolumeKind volumeKindOf(dev_t device) {
  const std::optional<MountEntry> mount = mountOf(device);
  return mount ? kindOfMount(*mount) : VolumeKind::Other;
}

bool fileNumbersLast(const MountEntry &mount) {
  const QByteArray &type = mount.fsType;
  if (type == "vfat" || type == "msdos" || type == "exfat" || type == "fuse" || type.startsWith("fuse."))
    return false;
  if (type == "cifs" || type == "smb3") return !mount.superOptions.split(',').contains("noserverino");
  // A FUSE block volume (ntfs-3g) numbers files from the volume itself, unless it is FAT
  // or exFAT (exfat-fuse).
  if (type == "fuseblk") return kindOfMount(mount) == VolumeKind::Other;
  return true;
}

bool fileNumbersLastOn(dev_t device) {
  const std::optional<MountEntry> mount = mountOf(device);
  return !mount || fileNumbersLast(*mount);
}

}  // namespace rb::platform
