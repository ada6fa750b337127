#pragma once

#include "ReaderWire.h"
#include "platform/SharedBlock.h"

#include <QByteArray>
#include <QSize>

#include <memory>

struct heif_context;
struct heif_image_handle;

namespace rb::reader {

// A HEIC, HEIF or AVIF file as libheif reads it, from bytes that stay where they are.
class HeifFile {
 public:
  HeifFile();
  ~HeifFile();
  HeifFile(const HeifFile &) = delete;
  HeifFile &operator=(const HeifFile &) = delete;

  // False for bytes libheif does not read as such a file.
  bool open(const uchar *data, qint64 size);

  // The EXIF block of the primary picture (its TIFF structure), empty where it has none.
  // exiv2 0.27 finds the block only where every item of the file is laid out alike, which
  // a picture made of tiles (as phones write) is not; libheif finds it there too.
  QByteArray exifBlock() const;
  // Its XMP packet, empty where it has none.
  QByteArray xmpPacket() const;

  // The primary picture, upright as the file's own transformations turn it, decoded into
  // a new block: from a thumbnail the file holds when that is at least as large as `box`,
  // and shrunk by a whole factor for the box when it is at least twice as large.
  PictureFacts decode(QSize box, std::unique_ptr<platform::SharedBlock> &block) const;

 private:
  heif_context *m_context = nullptr;
  heif_image_handle *m_primary = nullptr;
};

}  // namespace rb::reader
