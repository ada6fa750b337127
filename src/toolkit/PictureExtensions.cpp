#include "PictureExtensions.h"

namespace rb {

const QStringList &RawExtensions() {
  static const QStringList extensions = {QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"),
                                         QStringLiteral("arw"), QStringLiteral("raf"), QStringLiteral("orf"),
                                         QStringLiteral("rw2"), QStringLiteral("dng"), QStringLiteral("pef"),
                                         QStringLiteral("srw")};
  return extensions;
}

namespace {

QString ExtensionOf(const QString &name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

bool HasRawExtension(const QString &name) {
  return RawExtensions().contains(ExtensionOf(name), Qt::CaseInsensitive);
}

bool HasPictureExtension(const QString &name) {
  static const QStringList shown =
      QStringList{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"),
                  QStringLiteral("bmp"),  QStringLiteral("png"),  QStringLiteral("ico"),
                  QStringLiteral("webp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                  QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif")} +
      RawExtensions();
  const QString extension = ExtensionOf(name);
  return !extension.isEmpty() && shown.contains(extension, Qt::CaseInsensitive);
}

}  // namespace rb
