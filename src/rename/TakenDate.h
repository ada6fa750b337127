#pragma once

#include <QString>
#include <QtGlobal>

namespace rb::rename {

// Which date a file is numbered by in the order of the dates taken, and where it came from.
enum class DateSource : quint8 {
  None,        // not looked at (numbering by name)
  Taken,       // its metadata: when the picture was taken (DateTimeOriginal)
  Digitized,   // its metadata: when it was digitised, where it says nothing of the taking
  Modified,    // its last change: it holds no date taken the program can read
  Unreadable,  // its last change: its reader crashed, aborted, ran out of time or memory on
               // it, or found no picture in it
};

// What a file says of itself, as the numbering reads it.
struct TakenDate {
  qint64 ns = 0;  // nanoseconds since 1970; a date taken is read as the machine's local time
  DateSource source = DateSource::None;
  QString make, model, serial;  // the camera's, where the file says (serial: the body's)
  qint64 correction = 0;        // seconds its camera's clock was set right by (`ns` has them)

  // Whether the date is one the picture carries, not the file's.
  bool fromMetadata() const { return source == DateSource::Taken || source == DateSource::Digitized; }
};

}  // namespace rb::rename
