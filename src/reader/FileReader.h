#pragma once

#include "ReaderWire.h"
#include "platform/SharedBlock.h"

#include <QSize>

#include <memory>

namespace rb::reader {

// What a reader process makes of one file's bytes. The program's reader reads them with
// exiv2 and libheif (ExivFileReader); the tests' stand-in readers misbehave on purpose.
class FileReader {
 public:
  virtual ~FileReader() = default;

  // The date taken and the camera of the file.
  virtual FileFacts Facts(const uchar *data, qint64 size) = 0;
  // The picture of a kind the window does not decode itself, into `block`.
  virtual PictureFacts Picture(const uchar *data, qint64 size, QSize box,
                               std::unique_ptr<platform::SharedBlock> &block) = 0;
};

}  // namespace rb::reader
