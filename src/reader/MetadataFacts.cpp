#include "MetadataFacts.h"

#include "ExifDateText.h"

#include <optional>
#include <vector>

namespace rb::reader {

namespace {

// The keys, made once: a key is parsed from its text, for every file otherwise.
struct Keys {
  Exiv2::ExifKey original{"Exif.Photo.DateTimeOriginal"}, originalSub{"Exif.Photo.SubSecTimeOriginal"};
  Exiv2::ExifKey digitized{"Exif.Photo.DateTimeDigitized"}, digitizedSub{"Exif.Photo.SubSecTimeDigitized"};
  Exiv2::ExifKey make{"Exif.Image.Make"}, model{"Exif.Image.Model"};
  std::vector<Exiv2::ExifKey> serials;

  Keys() {
    // Where cameras keep the body's serial number: the EXIF tag first, then DNG's, then
    // the maker notes exiv2 decodes with a serial of their own.
    for (const char *key :
         {"Exif.Photo.BodySerialNumber", "Exif.Image.CameraSerialNumber", "Exif.Canon.SerialNumber",
          "Exif.Nikon3.SerialNumber", "Exif.Fujifilm.SerialNumber", "Exif.OlympusEq.SerialNumber",
          "Exif.Pentax.SerialNumber", "Exif.Sigma.SerialNumber"}) {
      try {
        serials.emplace_back(key);
      } catch (...) {
        // a maker note this exiv2 does not know
      }
    }
  }
};

const Keys &TheKeys() {
  static const Keys keys;
  return keys;
}

std::optional<qint64> DateOf(const Exiv2::ExifData &exif, const Exiv2::ExifKey &dateKey,
                             const Exiv2::ExifKey &subSecondKey) {
  const auto date = exif.findKey(dateKey);
  if (date == exif.end() || date->count() == 0) return std::nullopt;
  std::string subSeconds;
  if (const auto sub = exif.findKey(subSecondKey); sub != exif.end() && sub->count() > 0)
    subSeconds = sub->toString();
  return FromExifText(date->toString(), subSeconds);
}

// A camera's text as it is meant: without the NULs and blanks that pad it to its field.
QString TextOf(const Exiv2::ExifData &exif, const Exiv2::ExifKey &key) {
  const auto it = exif.findKey(key);
  if (it == exif.end() || it->count() == 0) return QString();
  return QString::fromUtf8(it->toString().c_str()).trimmed();
}

void CameraOf(const Exiv2::ExifData &exif, FileFacts &f) {
  const Keys &keys = TheKeys();
  if (f.make.isEmpty()) f.make = TextOf(exif, keys.make);
  if (f.model.isEmpty()) f.model = TextOf(exif, keys.model);
  for (const Exiv2::ExifKey &key : keys.serials) {
    if (!f.serial.isEmpty()) break;
    f.serial = TextOf(exif, key);
  }
}

// An XMP date ("2021-02-03T04:05:06.789+09:00") by the same rule as an EXIF one: the
// clock time as written (as EXIF dates are), its zone left aside.
std::optional<qint64> XmpDateOf(const Exiv2::XmpData &xmp, const char *key) {
  const auto it = xmp.findKey(Exiv2::XmpKey(key));
  if (it == xmp.end() || it->count() == 0) return std::nullopt;
  const std::string text = it->toString();
  std::string fraction;
  if (text.size() > 20 && text[19] == '.')
    for (size_t i = 20; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) fraction += text[i];
  return FromExifText(text.substr(0, 19), fraction);
}

QString XmpTextOf(const Exiv2::XmpData &xmp, const char *key) {
  const auto it = xmp.findKey(Exiv2::XmpKey(key));
  return it == xmp.end() ? QString() : QString::fromUtf8(it->toString().c_str()).trimmed();
}

bool DatesOf(const Exiv2::ExifData &exif, DateTag original, DateTag digitized, FileFacts &f) {
  const Keys &keys = TheKeys();
  if (const auto at = DateOf(exif, keys.original, keys.originalSub)) {
    f.takenNs = *at;
    f.tag = original;
  } else if (const auto at2 = DateOf(exif, keys.digitized, keys.digitizedSub)) {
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
  try {
    if (const auto at = XmpDateOf(xmp, "Xmp.exif.DateTimeOriginal")) {
      f.takenNs = *at;
      f.tag = DateTag::XmpOriginal;
    } else if (const auto at2 = XmpDateOf(xmp, "Xmp.exif.DateTimeDigitized")) {
      f.takenNs = *at2;
      f.tag = DateTag::XmpDigitized;
    } else if (const auto at3 = XmpDateOf(xmp, "Xmp.xmp.CreateDate")) {
      f.takenNs = *at3;
      f.tag = DateTag::XmpDigitized;
    }
    if (f.tag != DateTag::None) f.status = ReadStatus::Read;
    if (f.make.isEmpty()) f.make = XmpTextOf(xmp, "Xmp.tiff.Make");
    if (f.model.isEmpty()) f.model = XmpTextOf(xmp, "Xmp.tiff.Model");
    if (f.serial.isEmpty()) f.serial = XmpTextOf(xmp, "Xmp.exifEX.BodySerialNumber");
    if (f.serial.isEmpty()) f.serial = XmpTextOf(xmp, "Xmp.aux.SerialNumber");
  } catch (...) {
    // A key this exiv2 does not know: what was found stands.
  }
  return f;
}

}  // namespace rb::reader
