#include "FolderText.h"

#include <cmath>

namespace rb {

QString NormalizeFolderPath(const QString &folder) {
  if (folder.size() == 3 && folder.at(1) == QLatin1Char(':') &&
      (folder.at(2) == QLatin1Char('\\') || folder.at(2) == QLatin1Char('/')))
    return folder.left(2);
  QString out = folder;
  while (out.endsWith(QLatin1Char('/')) || out.endsWith(QLatin1Char('\\'))) out.chop(1);
  return out;
}

QString FullFileName(const QString &normalizedFolder, const QString &name) {
  return normalizedFolder + QLatin1Char('/') + name;
}

QString FileSizeText(qint64 kilobytes) {
  if (kilobytes < 1024) return QString::number(kilobytes) + QStringLiteral("KB");
  // "###.##": at most two decimals, trailing zeros dropped, the point always kept.
  const double mb = static_cast<double>(kilobytes) / 1024.0;
  QString text = QString::number(mb, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text + QStringLiteral("MB");
}

}  // namespace rb
