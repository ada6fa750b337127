#include "PictureKind.h"

#include "Exiv2.h"

#include <cstring>

namespace rb::reader {

namespace {

// exiv2 0.27's type of ASF (asfvideo.hpp, ImageType::asf).
constexpr int AsfType = 24;

// The major brands of ISO media files that are pictures (HEIF and its AV1 kin, Canon's
// CR3, JPEG XL); any other brand (isom, mp41, qt, 3gp4, M4A …) is a video or a sound.
bool IsPictureBrand(const uchar *brand) {
  static const char *const Pictures[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm",
                                         "hevs", "mif1", "msf1", "avif", "avis", "crx ", "jxl "};
  for (const char *p : Pictures)
    if (memcmp(brand, p, 4) == 0) return true;
  return false;
}

bool IsCr3Brand(const uchar *brand) { return memcmp(brand, "crx ", 4) == 0; }

}  // namespace

PictureKind KindOf(const uchar *data, qint64 size) {
  const long bytes = long(size);
  int type = Exiv2::ImageType::none;
  try {
    type = Exiv2::ImageFactory::getType(data, bytes);
  } catch (...) {
    return PictureKind::Unknown;
  }
  switch (type) {
    case Exiv2::ImageType::none:
      return PictureKind::Unknown;
    case Exiv2::ImageType::qtime:
    case Exiv2::ImageType::riff:
    case Exiv2::ImageType::mkv:
    case AsfType:
      return PictureKind::VideoOrSound;
    case Exiv2::ImageType::bmff:
      if (size < 12 || memcmp(data + 4, "ftyp", 4) != 0 || !IsPictureBrand(data + 8))
        return PictureKind::VideoOrSound;
      return IsCr3Brand(data + 8) ? PictureKind::Raw : PictureKind::Heif;
    case Exiv2::ImageType::tiff:  // and DNG, NEF, PEF, ARW, SR2, SRW, which exiv2 types as TIFF
    case Exiv2::ImageType::cr2:
    case Exiv2::ImageType::crw:
    case Exiv2::ImageType::mrw:
    case Exiv2::ImageType::orf:
    case Exiv2::ImageType::raf:
    case Exiv2::ImageType::rw2:
      return PictureKind::Raw;
    default:
      return PictureKind::Other;
  }
}

}  // namespace rb::reader
