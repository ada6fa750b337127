#include "DateReader.h"

#include "reader/ExifDateText.h"

// exiv2 0.27 hands its images out in std::auto_ptr; nothing else of it is deprecated here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <mutex>

namespace rb::rename::DateReader {

namespace {

// exiv2's own set-up is not safe to race: the XMP parser is set up once before any
// thread reads, and its warnings on odd files are not the user's business.
void SetUpOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
  });
}

std::optional<qint64> DateOf(const Exiv2::ExifData &exif, const char *dateKey, const char *subSecondKey) {
  const auto date = exif.findKey(Exiv2::ExifKey(dateKey));
  if (date == exif.end() || date->count() == 0) return std::nullopt;
  std::string subSeconds;
  if (const auto sub = exif.findKey(Exiv2::ExifKey(subSecondKey)); sub != exif.end() && sub->count() > 0)
    subSeconds = sub->toString();
  return reader::FromExifText(date->toString(), subSeconds);
}

}  // namespace

std::optional<qint64> Read(const QByteArray &nativePath) {
  SetUpOnce();
  try {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(nativePath.toStdString(), false);
    if (!image.get()) return std::nullopt;
    try {
      image->readMetadata();
    } catch (const std::exception &) {
      // A block cut short after its dates still holds them; what was decoded is looked at.
    }
    const Exiv2::ExifData &exif = image->exifData();
    if (exif.empty()) return std::nullopt;
    if (const auto original = DateOf(exif, "Exif.Photo.DateTimeOriginal", "Exif.Photo.SubSecTimeOriginal"))
      return original;
    return DateOf(exif, "Exif.Photo.DateTimeDigitized", "Exif.Photo.SubSecTimeDigitized");
  } catch (...) {
    // Not a picture exiv2 knows, unreadable, or metadata it gave up on: no date.
    return std::nullopt;
  }
}

}  // namespace rb::rename::DateReader

#pragma GCC diagnostic pop
