#include "ExifDateText.h"

#include <QDateTime>

namespace rb::reader {

namespace {

bool AllDigits(const std::string &s, size_t from, size_t count) {
  if (from + count > s.size()) return false;
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int Number(const std::string &s, size_t from, size_t count) {
  int n = 0;
  for (size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

}  // namespace

std::optional<qint64> FromExifText(const std::string &dateTime, const std::string &subSeconds) {
  // "YYYY:MM:DD HH:MM:SS"; some writers put "-" or "/" between the parts of the day.
  const std::string &t = dateTime;
  if (t.size() < 19 || !AllDigits(t, 0, 4) || !AllDigits(t, 5, 2) || !AllDigits(t, 8, 2) ||
      !AllDigits(t, 11, 2) || !AllDigits(t, 14, 2) || !AllDigits(t, 17, 2) || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  const QDate day(Number(t, 0, 4), Number(t, 5, 2), Number(t, 8, 2));
  const QTime time(Number(t, 11, 2), Number(t, 14, 2), Number(t, 17, 2));
  // A date of zeros is a camera's "not set"; QDate refuses it as it refuses a 31st of June.
  if (!day.isValid() || !time.isValid()) return std::nullopt;
  const QDateTime at(day, time, Qt::LocalTime);
  qint64 ms = at.toMSecsSinceEpoch();
  if (!at.isValid()) {
    // A time the local clocks skip (the hour a change to summer time jumps over): a camera
    // that keeps standard time writes such times; they are read with the offset that held
    // before the jump, which is the one that camera's clock still keeps, rather than lost.
    const qint64 asUtc = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    const int before =
        QDateTime::fromMSecsSinceEpoch(asUtc - 12 * 3600 * 1000, Qt::LocalTime).offsetFromUtc();
    ms = asUtc - qint64(before) * 1000;
  }
  qint64 fraction = 0, scale = 100'000'000;
  for (size_t i = 0; i < subSeconds.size() && subSeconds[i] >= '0' && subSeconds[i] <= '9' && scale > 0;
       ++i) {
    fraction += (subSeconds[i] - '0') * scale;
    scale /= 10;
  }
  return ms * 1'000'000 + fraction;
}

}  // namespace rb::reader
