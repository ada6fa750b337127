// The parts of the file calls that every platform layer shares.
#include "FileSystem.h"

#include "ClaimRecord.h"

namespace rb::platform {

bool isCaseOnlyChange(const QString &from, const QString &to) {
  return from != to && from.compare(to, Qt::CaseInsensitive) == 0;
}

bool isFaithfulName(const QByteArray &name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return encodePath(decodeName(name)) == name;
  return true;  // ASCII survives every encoding
}

QStringList removeLeftClaims() {
  QStringList names;
  for (const QByteArray &n : ClaimRecord::removeLeft()) names << decodeName(n);
  return names;
}

}  // namespace rb::platform
