#include "BareName.h"

namespace rb {

namespace {
bool heldByNoName(QChar c) { return c == QLatin1Char('/') || c == QChar(0); }
}  // namespace

BareNameFault bareNameFault(QStringView name) {
  if (name.isEmpty()) return BareNameFault::Empty;
  if (name.contains(QLatin1Char('/'))) return BareNameFault::Slash;
  if (name.contains(QChar(0))) return BareNameFault::Nul;
  if (name == QLatin1String(".") || name == QLatin1String("..")) return BareNameFault::DotName;
  return BareNameFault::None;
}

BareNameFault bareNameFault(QByteArrayView native) {
  if (native.isEmpty()) return BareNameFault::Empty;
  if (native.contains('/')) return BareNameFault::Slash;
  if (native.contains('\0')) return BareNameFault::Nul;
  if (native == QByteArrayView(".") || native == QByteArrayView("..")) return BareNameFault::DotName;
  return BareNameFault::None;
}

QString bareNameFaultText(BareNameFault fault) {
  switch (fault) {
    case BareNameFault::None:
      break;
    case BareNameFault::Empty:
      return QStringLiteral("名前が空です");
    case BareNameFault::Slash:
      return QStringLiteral("名前に「/」は使えません");
    case BareNameFault::Nul:
      return QStringLiteral("名前に NUL 文字は使えません");
    case BareNameFault::DotName:
      return QStringLiteral("「.」と「..」はフォルダーを指す名前のため使えません");
  }
  return QString();
}

QString nameCharactersOnly(QString text, QStringView refusedAlso, QChar replacement) {
  for (QChar &c : text)
    if (heldByNoName(c) || refusedAlso.contains(c)) c = replacement;
  return text;
}

}  // namespace rb
