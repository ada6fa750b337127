#include "PictureExtensions.h"

namespace rb {

const QStringList &RawExtensions() {
  static const QStringList extensions = {QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"),
                                         QStringLiteral("arw"), QStringLiteral("raf"), QStringLiteral("orf"),
                                         QStringLiteral("rw2"), QStringLiteral("dng"), QStringLiteral("pef"),
                                         QStringLiteral("srw")};
  return extensions;
}

bool HasPictureExtension(const QString &name) {
  static const QStringList shown =
      QStringList{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"),
                  QStringLiteral("bmp"),  QStringLiteral("png"),  QStringLiteral("ico"),
                  QStringLiteral("webp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                  QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif")} +
      RawExtensions();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 && shown.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

}  // namespace rb
