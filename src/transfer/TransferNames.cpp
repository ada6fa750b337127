/*
 * Derives the names a transfer tries when a name is taken, and explains in words why a volume
 * would refuse one. NumberedName and CopyName both put their mark between the two parts SplitName
 * returns, so the extension survives; FirstFreeName counts such names up until the caller's test
 * passes one. NameRefusal stands apart from these and returns the first objection it meets.
 */
#include "TransferNames.h"

#include "platform/FolderHandle.h"
#include "toolkit/BareName.h"

namespace rb::transfer {

NameParts SplitName(const QByteArray &name) {
  // Index 0 is a leading dot and -1 means no dot; either way the whole name is the stem.
  const qsizetype dot = name.lastIndexOf('.');
  if (dot <= 0) return {name, QByteArray()};
  return {name.left(dot), name.mid(dot)};
}

QByteArray NumberedName(const QByteArray &name, int k) {
  const NameParts p = SplitName(name);
  return p.stem + " (" + QByteArray::number(k) + ')' + p.extension;
}

QByteArray CopyName(const QByteArray &name, int k) {
  const NameParts p = SplitName(name);
  QByteArray copy = p.stem + QStringLiteral(" - コピー").toUtf8();
  if (k > 1) copy += " (" + QByteArray::number(k) + ')';
  return copy + p.extension;
}

QByteArray FirstFreeName(const std::function<QByteArray(int)> &name, int first,
                         const std::function<bool(const QByteArray &)> &taken) {
  // With first = 2 the last number tried is 10001.
  for (int k = first; k < first + 10000; ++k) {
    const QByteArray candidate = name(k);
    if (!taken(candidate)) return candidate;
  }
  return QByteArray();
}

QString NameRefusal(const QByteArray &name, const platform::NameRules &rules) {
  if (const BareNameFault fault = bareNameFault(name); fault != BareNameFault::None)
    return bareNameFaultText(fault);
  // The usual volume counts bytes and refuses no character: the name is not even decoded.
  if (rules.kind == platform::VolumeKind::Other && !rules.lengthInUtf16 &&
      rules.refusedCharacters.isEmpty() && name.size() <= rules.maxLength)
    return QString();
  const bool faithful = platform::isFaithfulName(name);
  const QString text = platform::decodeName(name);
  if (rules.kind != platform::VolumeKind::Other && !faithful)
    return QStringLiteral("名前に文字として読めないバイトを含むため、このボリュームでは使えません");
  // In UTF-8, "あ.txt" counts as 5 in UTF-16 units but 7 in bytes.
  const qsizetype length = rules.lengthInUtf16 ? text.size() : name.size();
  if (length > rules.maxLength)
    return QStringLiteral("名前が長すぎます（%1 %2、このボリュームでは %3 まで）")
        .arg(length)
        .arg(rules.lengthInUtf16 ? QStringLiteral("文字") : QStringLiteral("バイト"))
        .arg(rules.maxLength);
  // Control characters are spelled out as their code, such as U+001F, since they would be
  // invisible in the message.
  for (const QChar c : text)
    if (rules.refusedCharacters.contains(c))
      return QStringLiteral("このボリュームでは名前に「%1」を使えません")
          .arg(c.unicode() < 0x20 ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                                  : QString(c));
  return QString();
}

}  // namespace rb::transfer
