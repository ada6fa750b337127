#pragma once

#include <QByteArray>

#include <optional>

// When a picture was taken, as its metadata says (exiv2 reads JPEG, TIFF, PNG, WebP and
// the RAW formats). Whatever the file holds, a broken, truncated or hostile block gives no
// date rather than a failure: the caller numbers such a file by its modified time.
namespace rb::rename::DateReader {

// Nanoseconds since 1970 of EXIF DateTimeOriginal with SubSecTimeOriginal, else of
// DateTimeDigitized with SubSecTimeDigitized, read as local time; nothing when neither
// is there as a real date. Safe to call on several threads at once.
std::optional<qint64> Read(const QByteArray &nativePath);

}  // namespace rb::rename::DateReader
