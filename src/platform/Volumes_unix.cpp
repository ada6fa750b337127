#include "Volumes.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace rb::platform {

namespace {

bool isBrowsedMount(const QString &root) {
  return root == QLatin1String("/") || root.startsWith(QLatin1String("/media/")) ||
         root.startsWith(QLatin1String("/run/media/")) || root.startsWith(QLatin1String("/mnt/"));
}

QString labelFor(const QString &root, const QString &home) {
  if (root == QLatin1String("/"))
    return home.startsWith(QLatin1Char('/')) ? QStringLiteral("ルート") : QString();
  const QString name = root.section(QLatin1Char('/'), -1);
  return name.isEmpty() ? root : name;
}

}  // namespace

QList<Volume> volumes() {
  const QString home = homeFolder();
  const QString homeRoot = QDir::cleanPath(QStorageInfo(home).rootPath());
  QList<Volume> result;
  QStringList seen;
  auto add = [&](const QString &root, const QString &label) {
    if (root.isEmpty() || seen.contains(root)) return;
    seen << root;
    result.push_back({root, label});
  };
  add(QStringLiteral("/"), QStringLiteral("ルート"));
  if (homeRoot != QLatin1String("/")) add(homeRoot, QStringLiteral("ホーム"));
  QStringList others;
  for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
    const QString root = QDir::cleanPath(info.rootPath());
    if (root != QLatin1String("/") && isBrowsedMount(root) && info.isValid()) others << root;
  }
  std::sort(others.begin(), others.end());
  for (const QString &root : others) add(root, labelFor(root, home));
  return result;
}

}  // namespace rb::platform
