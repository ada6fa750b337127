#include "MessageText.h"

#include <QStringList>

namespace rb {

namespace {

const QChar Ellipsis(0x2026);

// Moves a cut off the middle of a surrogate pair.
qsizetype headEnd(const QString &s, qsizetype at) {
  return at > 0 && at < s.size() && s.at(at).isLowSurrogate() ? at - 1 : at;
}
qsizetype tailStart(const QString &s, qsizetype at) {
  return at > 0 && at < s.size() && s.at(at).isLowSurrogate() ? at + 1 : at;
}

QString shortenNames(const QString &line) {
  QString out;
  qsizetype from = 0;
  while (true) {
    const qsizetype open = line.indexOf(QChar(0x300C), from);  // 「
    if (open < 0) break;
    const qsizetype close = line.indexOf(QChar(0x300D), open + 1);  // 」
    if (close < 0) break;
    out += QStringView(line).mid(from, open + 1 - from);
    out += ShortenMiddle(line.mid(open + 1, close - open - 1), MaxShownNameChars);
    from = close;
  }
  out += QStringView(line).mid(from);
  return out;
}

}  // namespace

QString ShortenMiddle(const QString &text, int maxChars) {
  if (text.size() <= maxChars || maxChars < 1) return text;
  const qsizetype kept = maxChars - 1;
  const qsizetype head = headEnd(text, (kept + 1) / 2);
  const qsizetype tail = tailStart(text, text.size() - kept / 2);
  return text.left(head) + Ellipsis + text.mid(tail);
}

QString FitMessageText(const QString &text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.size() > MaxShownLines) {
    const qsizetype head = MaxShownLines / 2, tail = MaxShownLines - head - 1;
    lines = lines.mid(0, head) + QStringList{QString(Ellipsis)} + lines.mid(lines.size() - tail);
  }
  for (QString &line : lines) line = ShortenMiddle(shortenNames(line), MaxShownLineChars);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace rb
