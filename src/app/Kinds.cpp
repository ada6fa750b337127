#include "Kinds.h"

#include "toolkit/PictureExtensions.h"

#include <QStringList>

namespace rb {

namespace {

QString RawPatterns() {
  QStringList patterns;
  for (const QString &e : RawExtensions()) patterns << QStringLiteral("*.") + e;
  return patterns.join(QLatin1Char(';'));
}

}  // namespace

// ".jpeg" and ".mpeg" files are listed under their short form and renamed to it; the
// kinds of several formats (RAW, every picture) rename each file to its own extension.
// The kinds of pictures cameras and phones write come after the first eight.
const std::vector<Kind> &Kinds() {
  static const std::vector<Kind> kinds = [] {
    const auto row = [](const char16_t *caption, const char *stored, const QString &pattern,
                        const char *extension, bool startsGroup = false) {
      return Kind{QString::fromUtf16(caption), QString::fromLatin1(stored), pattern,
                  QString::fromLatin1(extension), startsGroup};
    };
    return std::vector<Kind>{
        row(u" jpg", "jpg", QStringLiteral("*.jpg;*.jpeg"), ".jpg"),
        row(u" gif", "gif", QStringLiteral("*.gif"), ".gif"),
        row(u" bmp", "bmp", QStringLiteral("*.bmp"), ".bmp"),
        row(u" ico", "ico", QStringLiteral("*.ico"), ".ico"),
        row(u" txt", "txt", QStringLiteral("*.txt"), ".txt"),
        row(u" mp3", "mp3", QStringLiteral("*.mp3"), ".mp3"),
        row(u" mpg", "mpg", QStringLiteral("*.mpg;*.mpeg"), ".mpg"),
        row(u" wav", "wav", QStringLiteral("*.wav"), ".wav"),
        row(u" png", "png", QStringLiteral("*.png"), ".png", true),
        row(u" webp", "webp", QStringLiteral("*.webp"), ".webp"),
        row(u" tif", "tif", QStringLiteral("*.tif;*.tiff"), ".tif"),
        row(u" heic", "heic", QStringLiteral("*.heic;*.heif"), ".heic"),
        row(u" RAW", "raw", RawPatterns(), ""),
        row(u" 写真すべて", "photos",
            QStringLiteral("*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;") + RawPatterns(), ""),
    };
  }();
  return kinds;
}

}  // namespace rb
