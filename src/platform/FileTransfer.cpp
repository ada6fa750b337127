#include "FileTransfer.h"

namespace rb::platform {

QByteArray nativeFullName(const QString &folder, const QByteArray &name) {
  QByteArray f = encodePath(folder);
  if (!f.endsWith('/')) f += '/';
  return f + name;
}

}  // namespace rb::platform
