#include "TrashNames.h"

#include "Trash.h"

namespace rb::platform {

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts bytes off the end, never inside a UTF-8 character.
QByteArray cutTo(const QByteArray &text, qsizetype length) {
  if (length <= 0) return QByteArray();
  if (text.size() <= length) return text;
  while (length > 0 && continuationByte(text[length])) --length;
  return text.left(length);
}

}  // namespace

QByteArray trashCandidate(const QByteArray &name, int k, long limit) {
  // ".profile" has no extension; "a.tar.gz" keeps ".gz".
  const qsizetype dot = name.lastIndexOf('.');
  const bool hasExtension = dot > 0;
  QByteArray stem = hasExtension ? name.left(dot) : name;
  QByteArray extension = hasExtension ? name.mid(dot) : QByteArray();
  if (k > 1) extension = '.' + QByteArray::number(k) + extension;
  if (extension.size() >= limit) extension = cutTo(extension, limit / 2);
  stem = cutTo(stem, limit - extension.size());
  if (stem.isEmpty()) return QByteArray();
  return stem + extension;
}

QByteArray trashInfoText(const QByteArray &path, const QByteArray &deletionDate) {
  return "[Trash Info]\nPath=" + trashPathEncoding(path) + "\nDeletionDate=" + deletionDate + '\n';
}

QByteArray trashPathEncoding(const QByteArray &path) {
  static const char hex[] = "0123456789ABCDEF";
  QByteArray out;
  out.reserve(path.size() * 3);
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace rb::platform
