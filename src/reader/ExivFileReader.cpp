#include "ExivFileReader.h"

#include "Exiv2.h"
#include "HeifBoxes.h"
#include "HeifFile.h"
#include "MetadataFacts.h"
#include "PictureKind.h"
#include "RawPreview.h"

#include <optional>

namespace rb::reader {

namespace {

// exiv2 0.27 hands its images out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using ImagePtr = Exiv2::Image::AutoPtr;
#pragma GCC diagnostic pop

// The image with what exiv2 could decode of its metadata: a block cut short after its
// dates still holds them.
ImagePtr Opened(const uchar *data, qint64 size) {
  ImagePtr image = Exiv2::ImageFactory::open(data, long(size));
  if (!image.get()) return image;
  try {
    image->readMetadata();
  } catch (const std::exception &) {
  }
  return image;
}

// A HEIF file's metadata where libheif finds it, decoded by exiv2's own EXIF and XMP
// parsers. exiv2 0.27's reader of ISO media copies every box it passes, the picture's
// data included (fifteen times a plain read of a phone's picture), and finds no EXIF
// block in a picture made of tiles; libheif looks at the boxes where they lie.
//
// The boxes are walked first (HeifBoxes), which reads only the metadata's own bytes;
// libheif, which reads the picture's data as it opens a file, is asked where they do not
// give the plain layout.
std::optional<FileFacts> HeifFacts(const uchar *data, qint64 size) {
  QByteArray block, packet;
  if (const std::optional<HeifMetadata> found = HeifMetadataOf(data, size)) {
    block = found->exif;
    packet = found->xmp;
  } else {
    HeifFile heif;
    if (!heif.open(data, size)) return std::nullopt;
    block = heif.exifBlock();
    packet = heif.xmpPacket();
  }
  Exiv2::ExifData exif;
  Exiv2::XmpData xmp;
  if (!block.isEmpty())
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte *>(block.constData()),
                              uint32_t(block.size()));
  if (!packet.isEmpty()) Exiv2::XmpParser::decode(xmp, packet.toStdString());
  return MetadataFacts(exif, xmp);
}

}  // namespace

ExivFileReader::ExivFileReader() {
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  Exiv2::XmpParser::initialize();
  Exiv2::enableBMFF(true);
}

FileFacts ExivFileReader::Facts(const uchar *data, qint64 size) {
  const PictureKind kind = KindOf(data, size);
  if (kind == PictureKind::Unknown || kind == PictureKind::VideoOrSound)
    return FileFacts::unreadable(ReadCause::NotAPicture);
  try {
    if (kind == PictureKind::Heif)
      if (const std::optional<FileFacts> facts = HeifFacts(data, size)) return *facts;
    // exiv2's own reader for every other kind, and for a HEIF file libheif does not read.
    const ImagePtr image = Opened(data, size);
    if (!image.get()) return FileFacts::unreadable(ReadCause::NotAPicture);
    return MetadataFacts(image->exifData(), image->xmpData());
  } catch (...) {
    // Metadata exiv2 gave up on: no date.
    return FileFacts::unreadable(ReadCause::NotAPicture);
  }
}

PictureFacts ExivFileReader::Picture(const uchar *data, qint64 size, QSize box,
                                     std::unique_ptr<platform::SharedBlock> &block) {
  PictureFacts refused;
  refused.cause = ReadCause::NotAPicture;
  switch (KindOf(data, size)) {
    case PictureKind::Heif: {
      HeifFile heif;
      return heif.open(data, size) ? heif.decode(box, block) : refused;
    }
    case PictureKind::Raw:
      try {
        const ImagePtr image = Opened(data, size);
        return image.get() ? RawPreview(*image, block) : refused;
      } catch (...) {
        return refused;
      }
    default:
      // The kinds Qt decodes are the window's own.
      return refused;
  }
}

}  // namespace rb::reader
