/*
 * Turns nanoseconds since 1970 into local calendar fields or display text. The fields come from a
 * UTC offset cached by quarter hour and plain arithmetic; the text asks Qt on each call. Both
 * round down, so moments before 1970 fall in the right second.
 */
#include "LocalClock.h"

#include <QDate>
#include <QDateTime>

namespace rb::rename {

namespace {

constexpr qint64 MsPerQuarter = 15 * 60 * 1000;
constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;
// 1 << 30 seconds is some 34 years, so no real offset can be mistaken for this mark.
constexpr int Unsure = 1 << 30;  // the offset changes within the quarter

// Rounded down, for the moments before 1970 too (b > 0).
qint64 FloorDiv(qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); }

int OffsetAt(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc(); }

}  // namespace

WallTime LocalClock::at(qint64 ns) {
  const qint64 ms = FloorDiv(ns, 1'000'000);
  const qint64 quarter = FloorDiv(ms, MsPerQuarter);
  auto it = m_offsets.find(quarter);
  if (it == m_offsets.end()) {
    const int first = OffsetAt(quarter * MsPerQuarter), last = OffsetAt((quarter + 1) * MsPerQuarter - 1);
    // Equal offsets at both ends stand for the whole quarter; otherwise the mark is cached and
    // each moment in it is looked up by itself.
    it = m_offsets.emplace(quarter, first == last ? first : Unsure).first;
  }
  const int offset = it->second == Unsure ? OffsetAt(ms) : it->second;
  const qint64 local = ms + qint64(offset) * 1000;
  const qint64 days = FloorDiv(local, MsPerDay);
  const qint64 inDay = (local - days * MsPerDay) / 1000;
  WallTime t;
  t.julianDay = days + 2440588;  // 1970-01-01
  const QDate date = QDate::fromJulianDay(t.julianDay);
  t.year = date.year();
  t.month = date.month();
  t.day = date.day();
  t.hour = int(inDay / 3600);
  t.minute = int(inDay / 60 % 60);
  t.second = int(inDay % 60);
  return t;
}

QString DateText(qint64 ns) {
  const qint64 ms = FloorDiv(ns, 1'000'000);
  QString text = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  // The remainder is made non-negative to match the rounding down: -0.5 s gives second 59 and
  // ".5", not a negative fraction.
  if (const qint64 fraction = ((ns % 1'000'000'000) + 1'000'000'000) % 1'000'000'000; fraction != 0) {
    QString digits = QStringLiteral("%1").arg(fraction, 9, 10, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += QLatin1Char('.') + digits.left(3);
  }
  return text;
}

}  // namespace rb::rename
