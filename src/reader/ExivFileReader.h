#pragma once

#include "FileReader.h"

namespace rb::reader {

// The program's reader: dates and camera through exiv2 (with its ISO media reader on, so
// CR3 gives its own, and HEIC, HEIF and AVIF theirs where libheif cannot open them; for
// those the EXIF and XMP blocks are found by their boxes, else by libheif, and exiv2
// decodes them), HEIC/HEIF/AVIF
// pixels through libheif, a RAW's largest preview through exiv2. A video or sound container is never parsed:
// exiv2's readers of those are where hostile files crash it or run for minutes.
class ExivFileReader : public FileReader {
 public:
  ExivFileReader();

  FileFacts Facts(const uchar *data, qint64 size) override;
  PictureFacts Picture(const uchar *data, qint64 size, QSize box,
                       std::unique_ptr<platform::SharedBlock> &block) override;
};

}  // namespace rb::reader
