#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <map>
#include <string>

#include "PictureFiles.h"

// JPEG files with an EXIF block as cameras write it (an APP1 segment "Exif" holding a
// little-endian TIFF structure: IFD0 with the camera's make and model, its Exif IFD with
// the dates, the body's serial number, an optional maker note, and a thumbnail IFD), built
// byte by byte so the
// tests control every field, broken ones included.
namespace rbtest {

struct ExifFields {
  std::string original{}, originalSub{};    // DateTimeOriginal "YYYY:MM:DD HH:MM:SS", SubSecTimeOriginal
  std::string digitized{}, digitizedSub{};  // DateTimeDigitized, SubSecTimeDigitized
  std::string make = "TestCam", model = "Model 1";  // an empty one is left out
  std::string serial{};                             // BodySerialNumber, where given
  int makerNoteBytes = 0;                           // a camera's private block, as big as real ones run
  QByteArray thumbnail{};                           // a JPEG thumbnail in IFD1, as cameras add one
};

// The TIFF structure of the EXIF block (what follows "Exif\0\0").
inline QByteArray exifTiff(const ExifFields &f) {
  enum Type : quint16 { Ascii = 2, Long = 4, Undefined = 7 };
  struct Entry {
    quint16 tag, type;
    QByteArray value;  // ASCII with its NUL, LONG as 4 bytes, or bytes
  };
  const auto ascii = [](const std::string &s) { return QByteArray(s.c_str(), qsizetype(s.size() + 1)); };
  const auto u32 = [](quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
  };
  std::map<quint16, Entry> ifd0, exif, ifd1;
  if (!f.make.empty()) ifd0[0x010f] = {0x010f, Ascii, ascii(f.make)};
  if (!f.model.empty()) ifd0[0x0110] = {0x0110, Ascii, ascii(f.model)};
  ifd0[0x8769] = {0x8769, Long, u32(0)};  // the Exif IFD's offset, filled in below
  if (!f.original.empty()) exif[0x9003] = {0x9003, Ascii, ascii(f.original)};
  if (!f.digitized.empty()) exif[0x9004] = {0x9004, Ascii, ascii(f.digitized)};
  if (!f.originalSub.empty()) exif[0x9291] = {0x9291, Ascii, ascii(f.originalSub)};
  if (!f.digitizedSub.empty()) exif[0x9292] = {0x9292, Ascii, ascii(f.digitizedSub)};
  if (!f.serial.empty()) exif[0xa431] = {0xa431, Ascii, ascii(f.serial)};
  if (f.makerNoteBytes > 0) {
    QByteArray note(f.makerNoteBytes, '\0');
    for (int i = 0; i < note.size(); ++i) note[i] = char((i * 131 + 7) & 0xff);
    exif[0x927c] = {0x927c, Undefined, note};
  }
  const bool thumb = !f.thumbnail.isEmpty();
  if (thumb) {
    ifd1[0x0201] = {0x0201, Long, u32(0)};  // the thumbnail's offset, filled in below
    ifd1[0x0202] = {0x0202, Long, u32(quint32(f.thumbnail.size()))};
  }
  // Laid out as: header, IFD0, its values, Exif IFD, its values, IFD1, thumbnail.
  const auto ifdSize = [](const std::map<quint16, Entry> &ifd) {
    quint32 size = 2 + 12 * quint32(ifd.size()) + 4;
    for (const auto &[tag, e] : ifd)
      if (e.value.size() > 4) size += quint32(e.value.size() + (e.value.size() & 1));
    return size;
  };
  const quint32 ifd0At = 8, exifAt = ifd0At + ifdSize(ifd0), ifd1At = exifAt + ifdSize(exif),
                thumbAt = ifd1At + (thumb ? ifdSize(ifd1) : 0);
  ifd0[0x8769].value = u32(exifAt);
  if (thumb) ifd1[0x0201].value = u32(thumbAt);
  QByteArray out("II*\0", 4);
  out += u32(ifd0At);
  const auto write = [&](const std::map<quint16, Entry> &ifd, quint32 at, quint32 next) {
    QByteArray head, values;
    quint32 valueAt = at + 2 + 12 * quint32(ifd.size()) + 4;
    char b2[2];
    qToLittleEndian(quint16(ifd.size()), b2);
    head.append(b2, 2);
    for (const auto &[tag, e] : ifd) {
      char entry[12];
      qToLittleEndian(e.tag, entry);
      qToLittleEndian(e.type, entry + 2);
      qToLittleEndian(quint32(e.value.size()) / (e.type == Long ? 4 : 1), entry + 4);
      if (e.value.size() <= 4) {
        QByteArray v = e.value.leftJustified(4, '\0');
        memcpy(entry + 8, v.constData(), 4);
      } else {
        qToLittleEndian(valueAt, entry + 8);
        values += e.value;
        if (e.value.size() & 1) values += '\0';
        valueAt += quint32(e.value.size() + (e.value.size() & 1));
      }
      head.append(entry, 12);
    }
    head += u32(next);
    out += head + values;
  };
  write(ifd0, ifd0At, thumb ? ifd1At : 0);
  write(exif, exifAt, 0);
  if (thumb) {
    write(ifd1, ifd1At, 0);
    out += f.thumbnail;
  }
  return out;
}

// A JPEG whose APP1 segment holds `payload` after "Exif\0\0" (any bytes: the tests put
// broken ones there), its length field as given or, by default, the payload's.
inline QByteArray jpegWithExifPayload(const QByteArray &jpeg, const QByteArray &payload,
                                      int lengthField = -1) {
  QByteArray segment("\xff\xe1", 2);
  const QByteArray body = QByteArray("Exif\0\0", 6) + payload;
  char length[2];
  qToBigEndian(quint16(lengthField >= 0 ? lengthField : body.size() + 2), length);
  segment.append(length, 2);
  segment += body;
  return jpeg.left(2) + segment + jpeg.mid(2);
}

inline QByteArray jpegWithExif(const QByteArray &jpeg, const ExifFields &f) {
  return jpegWithExifPayload(jpeg, exifTiff(f));
}

// A small picture to carry the blocks.
inline QByteArray smallJpeg(quint32 seed = 1) { return encodePicture(photoLike(32, 24, seed), "jpeg", 80); }

}  // namespace rbtest
