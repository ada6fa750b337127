#pragma once

#include <QtGlobal>

#include <optional>
#include <string>

// The one rule for reading an EXIF date as the program numbers by it, shared by the
// reader process and whatever else turns EXIF text into a time.
namespace rb::reader {

// An EXIF date ("2024:05:01 13:45:07") and its sub-second digits ("25" is 0.25 s) as
// nanoseconds since 1970 in local time; nothing for a date of zeros, blanks or garbage.
std::optional<qint64> FromExifText(const std::string &dateTime, const std::string &subSeconds);

}  // namespace rb::reader
