#include "MetadataFacts.h"

#include "ExifDateText.h"

#include <optional>

namespace rb::reader {

namespace {

std::optional<qint64> DateOf(const Exiv2::ExifData &exif, const char *dateKey, const char *subSecondKey) {
  const auto date = exif.findKey(Exiv2::ExifKey(dateKey));
  if (date == exif.end() || date->count() == 0) return std::nullopt;
  std::string subSeconds;
  if (const auto sub = exif.findKey(Exiv2::ExifKey(subSecondKey)); sub != exif.end() && sub->count() > 0)
    subSeconds = sub->toString();
  return FromExifText(date->toString(), subSeconds);
}

// A camera's text as it is meant: without the NULs and blanks that pad it to its field.
QString TextOf(const Exiv2::ExifData &exif, const char *key) {
  try {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0) return QString();
    return QString::fromUtf8(it->toString().c_str()).trimmed();
  } catch (...) {
    return QString();  // a key this exiv2 does not know
  }
}

// Where cameras keep the body's serial number: the EXIF tag first, then DNG's, then the
// maker notes exiv2 decodes with a serial of their own.
const char *const SerialKeys[] = {"Exif.Photo.BodySerialNumber", "Exif.Image.CameraSerialNumber",
                                  "Exif.Canon.SerialNumber",     "Exif.Nikon3.SerialNumber",
                                  "Exif.Fujifilm.SerialNumber",  "Exif.OlympusEq.SerialNumber",
                                  "Exif.Pentax.SerialNumber",    "Exif.Sigma.SerialNumber"};

void CameraOf(const Exiv2::ExifData &exif, FileFacts &f) {
  if (f.make.isEmpty()) f.make = TextOf(exif, "Exif.Image.Make");
  if (f.model.isEmpty()) f.model = TextOf(exif, "Exif.Image.Model");
  for (const char *key : SerialKeys) {
    if (!f.serial.isEmpty()) break;
    f.serial = TextOf(exif, key);
  }
}

bool DatesOf(const Exiv2::ExifData &exif, DateTag original, DateTag digitized, FileFacts &f) {
  if (const auto at = DateOf(exif, "Exif.Photo.DateTimeOriginal", "Exif.Photo.SubSecTimeOriginal")) {
    f.takenNs = *at;
    f.tag = original;
  } else if (const auto at2 = DateOf(exif, "Exif.Photo.DateTimeDigitized", "Exif.Photo.SubSecTimeDigitized")) {
    f.takenNs = *at2;
    f.tag = digitized;
  } else {
    return false;
  }
  f.status = ReadStatus::Read;
  return true;
}

}  // namespace

FileFacts MetadataFacts(const Exiv2::ExifData &exif, const Exiv2::XmpData &xmp) {
  FileFacts f;
  f.status = ReadStatus::NoMetadata;
  CameraOf(exif, f);
  if (DatesOf(exif, DateTag::Original, DateTag::Digitized, f) || xmp.empty()) return f;
  Exiv2::ExifData converted;
  try {
    Exiv2::copyXmpToExif(xmp, converted);
  } catch (...) {
    return f;
  }
  DatesOf(converted, DateTag::XmpOriginal, DateTag::XmpDigitized, f);
  CameraOf(converted, f);
  return f;
}

}  // namespace rb::reader
