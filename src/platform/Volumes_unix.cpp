#include "Volumes.h"

#include "FileSystem.h"
#include "MountTable_unix.h"

#include <QDir>

#include <algorithm>

namespace rb::platform {

namespace {

bool isBrowsedMount(const QString &root) {
  return root == QLatin1String("/") || root.startsWith(QLatin1String("/media/")) ||
         root.startsWith(QLatin1String("/run/media/")) || root.startsWith(QLatin1String("/mnt/"));
}

// Mounts of the kernel's own that hold no files of the user's.
bool isSystemMount(const QByteArray &type) {
  static const QList<QByteArray> system{"autofs",    "proc",     "sysfs",    "cgroup",  "cgroup2",
                                        "devpts",    "mqueue",   "debugfs",  "tracefs", "securityfs",
                                        "pstore",    "bpf",      "configfs", "fusectl", "binfmt_misc",
                                        "hugetlbfs", "efivarfs", "nsfs"};
  return system.contains(type);
}

QString nameOf(const QString &root) {
  const QString name = root.section(QLatin1Char('/'), -1);
  return name.isEmpty() ? root : name;
}

// On a separator boundary: "/media/card" holds "/media/card/DCIM", not "/media/cardx".
bool holds(const QString &root, const QString &path) {
  if (!path.startsWith(root)) return false;
  return root.endsWith(QLatin1Char('/')) || path.size() == root.size() ||
         path.at(root.size()) == QLatin1Char('/');
}

}  // namespace

// Names and labels come from the mount table alone: no mounted volume is asked anything
// here, so a stalled network or FUSE mount never holds up the start or the drive list.
QList<Volume> volumes() {
  const QString home = homeFolder();
  QStringList roots;
  for (const MountEntry &m : readMountTable())
    if (!isSystemMount(m.fsType)) roots << QDir::cleanPath(decodeName(m.mountPoint));
  QString homeRoot = QStringLiteral("/");
  for (const QString &root : roots)
    if (root.size() > homeRoot.size() && holds(root, home)) homeRoot = root;

  QList<Volume> result;
  QStringList seen;
  auto add = [&](const QString &root, Volume::Role role, const QString &name) {
    if (root.isEmpty() || seen.contains(root)) return;
    seen << root;
    result.push_back({root, role, name});
  };
  add(QStringLiteral("/"), Volume::Role::Root, QString());
  if (homeRoot != QLatin1String("/")) add(homeRoot, Volume::Role::Home, QString());
  QStringList others;
  for (const QString &root : roots)
    if (root != QLatin1String("/") && isBrowsedMount(root)) others << root;
  std::sort(others.begin(), others.end());
  for (const QString &root : others) add(root, Volume::Role::Other, nameOf(root));
  return result;
}

}  // namespace rb::platform
