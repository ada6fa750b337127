#pragma once

#include <QtGlobal>

namespace rb::reader {

// What a file is, told from its first bytes before any of it is parsed.
enum class PictureKind {
  Unknown,       // no kind exiv2 knows
  VideoOrSound,  // a video or sound container: QuickTime/MP4, RIFF (AVI, WAV), Matroska, ASF
  Heif,          // HEIC, HEIF, AVIF
  Raw,           // a camera's RAW file, or any TIFF container (DNG, NEF, CR2 …), or CR3
  Other,         // JPEG, PNG, WebP, GIF, …
};

// exiv2 types ISO media files with a picture brand and those of a video alike; the brand
// in the file type box tells them apart.
PictureKind KindOf(const uchar *data, qint64 size);

}  // namespace rb::reader
