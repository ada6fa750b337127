#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>

// Picture files made by the tests: known colours where they are checked, photo-like
// content where the size of the file matters.
namespace rbtest {

// Encoded in the format ("jpeg", "png", "gif", "bmp", "ico", "webp", "tiff").
inline QByteArray gifOf(const QImage &image);
inline QByteArray encodePicture(const QImage &image, const char *format, int quality = 95) {
  if (qstrcmp(format, "gif") == 0) return gifOf(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // For PNG a quality is a compression level turned round: left at its default.
  if (qstrcmp(format, "png") != 0) writer.setQuality(quality);
  if (!writer.write(image)) qFatal("cannot encode %s: %s", format, qPrintable(writer.errorString()));
  return bytes;
}

// Top half `top`, bottom half `bottom`: which way up a picture is shown is read off it.
inline QImage twoTone(int width, int height, const QColor &top, const QColor &bottom) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(bottom);
  QPainter(&image).fillRect(0, 0, width, height / 2, top);
  return image;
}

// Noise over gradients: compresses about as a photo does, not like flat colour.
inline QImage photoLike(int width, int height, quint32 seed = 1) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < height; ++y) {
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const quint32 n = random.generate();
      row[x] = qRgb(int((x * 255) / qMax(1, width - 1) + (n & 31)) & 255,
                    int((y * 255) / qMax(1, height - 1) + ((n >> 8) & 31)) & 255,
                    int(((x + y) & 127) + ((n >> 16) & 63)));
    }
  }
  return image;
}

// A GIF of an image of at most four colours (Qt reads GIF but does not write it). Each
// pixel is sent after a clear code, so the LZW codes stay three bits wide.
inline QByteArray gifOf(const QImage &image) {
  QList<QRgb> palette;
  QByteArray codes;  // one palette index per pixel
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (!palette.contains(c)) palette << c;
      codes += char(palette.indexOf(c));
    }
  if (palette.size() > 4) qFatal("gifOf: more than four colours");
  while (palette.size() < 4) palette << qRgb(0, 0, 0);
  auto le16 = [](int v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); };
  QByteArray gif("GIF89a");
  gif += le16(image.width()) + le16(image.height());
  gif += char(0x81);  // a global table of 4 colours
  gif += QByteArray(2, '\0');
  for (QRgb c : palette) gif += QByteArray(1, char(qRed(c))) + char(qGreen(c)) + char(qBlue(c));
  gif += ',';
  gif += le16(0) + le16(0) + le16(image.width()) + le16(image.height());
  gif += char(0);
  gif += char(2);  // minimum code size
  QByteArray data;
  quint32 bits = 0;
  int count = 0;
  auto put = [&](int code) {
    bits |= quint32(code) << count;
    count += 3;
    while (count >= 8) {
      data += char(bits & 0xff);
      bits >>= 8;
      count -= 8;
    }
  };
  for (char index : codes) {
    put(4);
    put(index);
  }
  put(5);
  if (count > 0) data += char(bits & 0xff);
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    gif += char(block.size());
    gif += block;
  }
  gif += char(0);
  gif += ';';
  return gif;
}

// The JPEG's frame header made to claim another size (the data stays that of the old).
inline QByteArray claimingSize(QByteArray jpeg, int width, int height) {
  for (qsizetype i = 2; i + 9 < jpeg.size(); ++i)
    if (quint8(jpeg[i]) == 0xff && (quint8(jpeg[i + 1]) == 0xc0 || quint8(jpeg[i + 1]) == 0xc2)) {
      jpeg[i + 5] = char(height >> 8);
      jpeg[i + 6] = char(height & 0xff);
      jpeg[i + 7] = char(width >> 8);
      jpeg[i + 8] = char(width & 0xff);
      return jpeg;
    }
  qFatal("claimingSize: no frame header");
}

// A JPEG carrying an EXIF orientation (1 upright, 6 turned a quarter clockwise to show,
// 8 a quarter anticlockwise, 3 half a turn): the APP1 segment is written after JFIF's.
inline QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation) {
  QByteArray tiff("II*\0\x08\0\0\0", 8);              // little-endian header, IFD0 at 8
  tiff += QByteArray("\x01\0", 2);                    // one entry
  tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);  // 0x0112 Orientation, SHORT, count 1
  tiff += char(orientation & 0xff);
  tiff += char(orientation >> 8);
  tiff += QByteArray(2, '\0');
  tiff += QByteArray(4, '\0');  // no next IFD
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xff\xe1", 2);
  const int length = int(payload.size()) + 2;
  segment += char(length >> 8);
  segment += char(length & 0xff);
  segment += payload;
  int at = 2;  // after SOI
  if (jpeg.size() > 4 && quint8(jpeg[2]) == 0xff && quint8(jpeg[3]) == 0xe0)
    at = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
  QByteArray out = jpeg;
  out.insert(at, segment);
  return out;
}

inline void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// Near a colour, allowing for the losses of JPEG.
inline bool near(QRgb pixel, const QColor &want, int tolerance = 40) {
  return qAbs(qRed(pixel) - want.red()) <= tolerance && qAbs(qGreen(pixel) - want.green()) <= tolerance &&
         qAbs(qBlue(pixel) - want.blue()) <= tolerance;
}

}  // namespace rbtest
