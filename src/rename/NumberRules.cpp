/*
 * Turns the texts for start number and digit count into checked integers, and writes a file's
 * number as padded decimal text. Input that does not fit is thrown as a Failure, not clamped.
 */
#include "NumberRules.h"

#include "toolkit/Failure.h"
#include "toolkit/NumberText.h"

#include <limits>

namespace rb::rename {

qint16 StartCurrentNumber(const QString &startText) {
  const QString what = QStringLiteral("開始番号");
  const double start = TextToDouble(startText, what);
  // One less, because NextNumber() runs before a number is used: "1" gives 0, and the first file
  // gets 1. Rounding follows the subtraction, so "2.5" gives 1.5, then 2.
  return RoundToInt16(start - 1.0, QStringLiteral("開始番号「%1」から 1 を引いた数").arg(startText));
}

qint32 DigitCountFromText(const QString &digitText) {
  const QString what = QStringLiteral("桁数");
  return RoundToInt32(TextToDouble(digitText, what), QStringLiteral("桁数「%1」").arg(digitText));
}

int NumberPatternWidth(qint32 digitCount) {
  if (digitCount < 0)
    throw Failure(Failure::InvalidArgument,
                  QStringLiteral("桁数 %1 は使えません（0 以上の数を指定してください）").arg(digitCount));
  return digitCount;
}

QString NumberText(qint16 number, int width) {
  // Widened to int first, since 32768 does not fit in a qint16.
  const int magnitude = qAbs(int(number));
  QString digits = QString::number(magnitude).rightJustified(width, QLatin1Char('0'));
  if (number < 0) digits.prepend(QLatin1Char('-'));
  return digits;
}

QLatin1StringView NumberText(qint16 number, int width, char (&buffer)[NumberTextRoom]) {
  Q_ASSERT(width <= MaxNameBytes);
  char digits[5];
  int count = 0;
  // Collects the digits last first; the test on count lets 0 yield one digit.
  for (int magnitude = qAbs(int(number)); count == 0 || magnitude > 0; magnitude /= 10)
    digits[count++] = char('0' + magnitude % 10);
  int at = 0;
  if (number < 0) buffer[at++] = '-';
  for (int pad = width - count; pad > 0; --pad) buffer[at++] = '0';
  while (count > 0) buffer[at++] = digits[--count];
  return QLatin1StringView(buffer, at);
}

qint16 NextNumber(qint16 current, const QString &name) {
  // Tested before adding, as 32768 would not fit the result.
  if (current == std::numeric_limits<qint16>::max())
    throw Failure(Failure::Overflow,
                  QStringLiteral("「%1」の番号が 32767 を超えるため、オーバーフローしました").arg(name));
  return qint16(current + 1);
}

}  // namespace rb::rename
