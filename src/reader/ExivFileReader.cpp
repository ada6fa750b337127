#include "ExivFileReader.h"

#include "Exiv2.h"
#include "HeifFile.h"
#include "MetadataFacts.h"
#include "PictureKind.h"
#include "RawPreview.h"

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

// Where exiv2 found no EXIF date in a HEIF file, the EXIF block libheif finds.
FileFacts HeifFacts(const uchar *data, qint64 size, const Exiv2::XmpData &xmp) {
  HeifFile heif;
  if (!heif.open(data, size)) return {};
  const QByteArray block = heif.exifBlock();
  if (block.isEmpty()) return {};
  Exiv2::ExifData exif;
  Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte *>(block.constData()),
                            uint32_t(block.size()));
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
    const ImagePtr image = Opened(data, size);
    if (!image.get()) return FileFacts::unreadable(ReadCause::NotAPicture);
    FileFacts facts = MetadataFacts(image->exifData(), image->xmpData());
    if (kind == PictureKind::Heif && facts.status != ReadStatus::Read) {
      if (const FileFacts fromHeif = HeifFacts(data, size, image->xmpData()); fromHeif.status == ReadStatus::Read)
        return fromHeif;
    }
    return facts;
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
