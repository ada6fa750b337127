/*
 * Copies the largest embedded preview of a RAW file into a shared block, still encoded. RawPreview
 * goes through the previews exiv2 lists, skips the types FormatOf has no name for and loads only
 * the chosen one. The caller must have read the image's metadata first, and exiv2's exceptions
 * pass through to it.
 */
#include "RawPreview.h"

#include <cstring>

namespace rb::reader {

namespace {

quint8 OrientationOf(const Exiv2::ExifData &exif) {
  const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
  if (it == exif.end() || it->count() == 0) return 1;
  const long v = it->toLong();
  // Values outside 1 to 8 count as 1, which is upright.
  return v >= 1 && v <= 8 ? quint8(v) : 1;
}

QByteArray FormatOf(const std::string &mime) {
  if (mime == "image/jpeg") return "jpeg";
  if (mime == "image/tiff") return "tiff";
  if (mime == "image/x-portable-anymap") return "ppm";
  return {};
}

}  // namespace

PictureFacts RawPreview(const Exiv2::Image &image, std::unique_ptr<platform::SharedBlock> &block) {
  PictureFacts p;
  // Stands for the early returns below that find nothing usable; cleared on success.
  p.cause = ReadCause::NoPreview;
  const Exiv2::PreviewManager previews(image);
  const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
  // Listed from the smallest up; among those of one size, the one of most bytes.
  const Exiv2::PreviewProperties *largest = nullptr;
  for (const Exiv2::PreviewProperties &candidate : list) {
    if (FormatOf(candidate.mimeType_).isEmpty()) continue;
    const quint64 pixels = quint64(candidate.width_) * candidate.height_;
    if (!largest || pixels > quint64(largest->width_) * largest->height_ ||
        (pixels == quint64(largest->width_) * largest->height_ && candidate.size_ > largest->size_))
      largest = &candidate;
  }
  if (!largest) return p;
  const Exiv2::PreviewImage preview = previews.getPreviewImage(*largest);
  // Tested on the loaded preview rather than its list entry, as these are the sizes reported
  // below.
  if (preview.size() == 0 || preview.width() == 0 || preview.height() == 0 ||
      quint64(preview.width()) * preview.height() > quint64(MaxPixels))
    return p;
  platform::FileResult made;
  block = platform::SharedBlock::create(qint64(preview.size()), made);
  if (!block) {
    p.cause = ReadCause::OutOfMemory;
    p.systemCode = made.systemCode;
    return p;
  }
  memcpy(block->writable(), preview.pData(), preview.size());
  block->seal();
  p.status = ReadStatus::Read;
  p.cause = ReadCause::None;
  p.layout = PixelLayout::Encoded;
  p.format = FormatOf(preview.mimeType());
  p.orientation = OrientationOf(image.exifData());
  // Orientations 5 to 8 swap the sides: 6000 × 4000 stored with 6 is reported as 4000 × 6000,
  // while the bytes stay unturned.
  const bool onSide = p.orientation >= 5;
  p.naturalWidth = int(onSide ? preview.height() : preview.width());
  p.naturalHeight = int(onSide ? preview.width() : preview.height());
  p.bytes = quint64(block->size());
  return p;
}

}  // namespace rb::reader
