#include "DateReader.h"

#include <QDateTime>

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

bool AllDigits(const std::string &s, size_t from, size_t count) {
  if (from + count > s.size()) return false;
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int Number(const std::string &s, size_t from, size_t count) {
  int n = 0;
  for (size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

std::optional<qint64> DateOf(const Exiv2::ExifData &exif, const char *dateKey, const char *subSecondKey) {
  const auto date = exif.findKey(Exiv2::ExifKey(dateKey));
  if (date == exif.end() || date->count() == 0) return std::nullopt;
  std::string subSeconds;
  if (const auto sub = exif.findKey(Exiv2::ExifKey(subSecondKey)); sub != exif.end() && sub->count() > 0)
    subSeconds = sub->toString();
  return FromExifText(date->toString(), subSeconds);
}

}  // namespace

std::optional<qint64> FromExifText(const std::string &dateTime, const std::string &subSeconds) {
  // "YYYY:MM:DD HH:MM:SS"; some writers put "-" or "/" between the parts of the day.
  const std::string &t = dateTime;
  if (t.size() < 19 || !AllDigits(t, 0, 4) || !AllDigits(t, 5, 2) || !AllDigits(t, 8, 2) ||
      !AllDigits(t, 11, 2) || !AllDigits(t, 14, 2) || !AllDigits(t, 17, 2) || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  const QDate day(Number(t, 0, 4), Number(t, 5, 2), Number(t, 8, 2));
  const QTime time(Number(t, 11, 2), Number(t, 14, 2), Number(t, 17, 2));
  // A date of zeros is a camera's "not set"; QDate refuses it as it refuses a 31st of June.
  if (!day.isValid() || !time.isValid()) return std::nullopt;
  const QDateTime at(day, time, Qt::LocalTime);
  if (!at.isValid()) return std::nullopt;
  qint64 fraction = 0, scale = 100'000'000;
  for (size_t i = 0; i < subSeconds.size() && subSeconds[i] >= '0' && subSeconds[i] <= '9' && scale > 0;
       ++i) {
    fraction += (subSeconds[i] - '0') * scale;
    scale /= 10;
  }
  return at.toMSecsSinceEpoch() * 1'000'000 + fraction;
}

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
