#include "FileTransfer.h"

#include "NativePath.h"

namespace rb::platform {

QByteArray nativeFullName(const QString &folder, const QByteArray &name) {
  return NativePath::fromText(folder).joined(name).bytes();
}

}  // namespace rb::platform
