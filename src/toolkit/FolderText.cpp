#include "FolderText.h"

#include <QDir>

namespace rb {

QString CleanFolderPath(const QString &path) {
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

QString NormalizeFolderPath(const QString &folder) {
  if (folder.size() == 3 && folder.at(1) == QLatin1Char(':') &&
      (folder.at(2) == QLatin1Char('\\') || folder.at(2) == QLatin1Char('/')))
    return folder.left(2);
  // Only "/" separates the program's paths; a "\\" at the end belongs to the folder's own
  // name where the system allows it there ("pics\\" beside "pics").
  QString out = folder;
  while (out.endsWith(QLatin1Char('/'))) out.chop(1);
  return out;
}

}  // namespace rb
