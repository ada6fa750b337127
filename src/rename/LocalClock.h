#pragma once

#include <QString>
#include <QtGlobal>

#include <unordered_map>

namespace rb::rename {

// A moment as the machine's clock on the wall shows it, to the second.
struct WallTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  qint64 julianDay = 2440588;  // the calendar day, for telling days apart
};

// The local time of many moments close together (the pictures of a run): the offset from
// UTC is looked up once for every quarter of an hour the moments fall in, where it holds
// for the whole quarter, rather than once for each picture (a look at the time zone costs
// a microsecond or more where the zone comes from /etc/localtime). Not for several threads.
class LocalClock {
 public:
  WallTime at(qint64 ns);

 private:
  std::unordered_map<qint64, int> m_offsets;  // seconds east of UTC, by quarter; a gap: none
};

// A date as the program shows it, in local time: to the second ("2024/05/01 10:00:03"),
// with the part of a second where it has one (".5", ".25").
QString DateText(qint64 ns);

}  // namespace rb::rename
