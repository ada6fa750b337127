#include "MountTable_unix.h"

#include <QFile>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>

namespace rb::platform {

namespace {

// The table writes a space, a tab, a newline and a backslash as \040, \011, \012, \134.
QByteArray unescaped(const QByteArray &field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok && code < 256) {
        out += char(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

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
  QList<MountEntry> mounts;
  // "36 35 98:0 /root /mnt/point rw,noatime master:1 - ext4 /dev/sda1 rw"
  for (const QByteArray &line : table.readAll().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    const qsizetype dash = f.indexOf("-");
    if (f.size() < 5 || dash < 5 || dash + 2 >= f.size()) continue;
    MountEntry e;
    const QList<QByteArray> device = f[2].split(':');
    if (device.size() != 2) continue;
    e.major = device[0].toUInt();
    e.minor = device[1].toUInt();
    e.mountPoint = unescaped(f[4]);
    e.fsType = unescaped(f[dash + 1]);
    e.source = unescaped(f[dash + 2]);
    if (dash + 3 < f.size()) e.superOptions = unescaped(f[dash + 3]);
    mounts.push_back(std::move(e));
  }
  return mounts;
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
