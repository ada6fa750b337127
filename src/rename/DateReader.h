#pragma once

#include <QByteArray>

#include <optional>
#include <string>

// When a picture was taken, as its metadata says (exiv2 reads JPEG, TIFF, PNG, WebP and
// the RAW formats). Whatever the file holds, a broken, truncated or hostile block gives no
// date rather than a failure: the caller numbers such a file by its modified time.
namespace rb::rename::DateReader {

// Nanoseconds since 1970 of EXIF DateTimeOriginal with SubSecTimeOriginal, else of
// DateTimeDigitized with SubSecTimeDigitized, read as local time; nothing when neither
// is there as a real date. Safe to call on several threads at once.
std::optional<qint64> Read(const QByteArray &nativePath);

// An EXIF date ("2024:05:01 13:45:07") and its sub-second digits ("25" is 0.25 s) as
// nanoseconds since 1970 in local time; nothing for a date of zeros, blanks or garbage.
std::optional<qint64> FromExifText(const std::string &dateTime, const std::string &subSeconds);

}  // namespace rb::rename::DateReader
