#pragma once

#include <QtGlobal>

namespace rb::rename {

// Which date a file is numbered by in the order of the dates taken.
enum class DateSource : quint8 {
  None,      // not looked at (numbering by name)
  Taken,     // its metadata: when the picture was taken (or digitised)
  Modified,  // its last change: it has no date taken the program can read
};

struct TakenDate {
  qint64 ns = 0;  // nanoseconds since 1970; a date taken is read as the machine's local time
  DateSource source = DateSource::None;
};

// The order in which the selected files take their numbers.
enum class NumberingOrder : quint8 { Name, Taken };

}  // namespace rb::rename
