#pragma once

#include "PictureFiles.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

// Picture files for the reader tests that no library here writes: a TIFF structure laid
// out as RAW files lay theirs (IFD0 with the camera and its orientation, a sub-IFD with
// the large JPEG preview, IFD1 with a thumbnail), and the box structure of Canon's CR3
// (ISO media with its metadata in Canon's uuid box). Dates go in with exiftool, as a
// camera or an editor leaves them; that exiftool reads and rewrites these files is the
// check that they are what they claim to be.
namespace rbtest {

// Runs a tool of the system; false (with its output in `out`) when it is missing or fails.
inline bool RunTool(const QString &program, const QStringList &arguments, QString *out = nullptr) {
  if (QStandardPaths::findExecutable(program).isEmpty()) {
    if (out) *out = program + QStringLiteral(" is not installed");
    return false;
  }
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  const bool ran = p.waitForFinished(120'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (out) *out = QString::fromUtf8(p.readAll());
  return ran;
}

struct TiffEntry {
  quint16 tag = 0, type = 0;  // 2 ASCII, 3 SHORT, 4 LONG, 7 UNDEFINED
  QByteArray value;           // little-endian; LONG entries pointing somewhere are filled in
  int ifd = -1;               // the value is the offset of this IFD
  int blob = -1;              // the value is the offset of this blob
};
struct TiffIfd {
  std::vector<TiffEntry> entries;  // in ascending tag order
  int next = -1;
};

inline QByteArray Le16(quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  return QByteArray(b, 2);
}
inline QByteArray Le32(quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  return QByteArray(b, 4);
}
inline TiffEntry Ascii(quint16 tag, const char *text) {
  return {tag, 2, QByteArray(text, qsizetype(strlen(text) + 1))};
}
inline TiffEntry Short(quint16 tag, quint16 v) { return {tag, 3, Le16(v)}; }
inline TiffEntry Long(quint16 tag, quint32 v) { return {tag, 4, Le32(v)}; }
inline TiffEntry ToIfd(quint16 tag, int ifd) { return {tag, 4, Le32(0), ifd, -1}; }
inline TiffEntry ToBlob(quint16 tag, int blob) { return {tag, 4, Le32(0), -1, blob}; }

// A little-endian TIFF structure: the IFDs in order, each followed by its values, then
// the blobs.
inline QByteArray BuildTiff(std::vector<TiffIfd> ifds, const std::vector<QByteArray> &blobs) {
  const auto count = [](const TiffEntry &e) {
    const int unit = e.type == 3 ? 2 : e.type == 4 ? 4 : 1;
    return quint32(e.value.size() / unit);
  };
  const auto outOfLine = [](const TiffEntry &e) {
    return e.value.size() > 4 ? e.value.size() + (e.value.size() & 1) : 0;
  };
  std::vector<quint32> ifdAt, blobAt;
  quint32 at = 8;
  for (const TiffIfd &ifd : ifds) {
    ifdAt.push_back(at);
    at += 2 + 12 * quint32(ifd.entries.size()) + 4;
    for (const TiffEntry &e : ifd.entries) at += quint32(outOfLine(e));
  }
  for (const QByteArray &b : blobs) {
    blobAt.push_back(at);
    at += quint32(b.size() + (b.size() & 1));
  }
  QByteArray out = QByteArray("II*\0", 4) + Le32(8);
  for (size_t i = 0; i < ifds.size(); ++i) {
    QByteArray head = Le16(quint16(ifds[i].entries.size())), values;
    quint32 valueAt = ifdAt[i] + 2 + 12 * quint32(ifds[i].entries.size()) + 4;
    for (TiffEntry e : ifds[i].entries) {
      if (e.ifd >= 0) e.value = Le32(ifdAt[size_t(e.ifd)]);
      if (e.blob >= 0) e.value = Le32(blobAt[size_t(e.blob)]);
      head += Le16(e.tag) + Le16(e.type) + Le32(count(e));
      if (e.value.size() <= 4) {
        head += e.value.leftJustified(4, '\0');
      } else {
        head += Le32(valueAt);
        values += e.value;
        if (e.value.size() & 1) values += '\0';
        valueAt += quint32(outOfLine(e));
      }
    }
    head += Le32(ifds[i].next >= 0 ? ifdAt[size_t(ifds[i].next)] : 0);
    out += head + values;
  }
  for (const QByteArray &b : blobs) {
    out += b;
    if (b.size() & 1) out += '\0';
  }
  return out;
}

// A RAW-like file: the camera and `orientation` in IFD0, `preview` (a JPEG) in its
// sub-IFD as a reduced-resolution image, `thumbnail` (a smaller JPEG) in IFD1.
inline QByteArray RawLikeTiff(const QByteArray &preview, const QByteArray &thumbnail, quint16 orientation) {
  TiffIfd ifd0{{Short(0x00fe, 0), Ascii(0x010f, "NIKON CORPORATION"), Ascii(0x0110, "NIKON D850"),
                Short(0x0112, orientation), ToIfd(0x014a, 2), ToIfd(0x8769, 3)},
               1};
  TiffIfd ifd1{{Long(0x0103, 6), ToBlob(0x0201, 1), Long(0x0202, quint32(thumbnail.size()))}, -1};
  TiffIfd sub{{Long(0x00fe, 1), Short(0x0103, 6), ToBlob(0x0201, 0), Long(0x0202, quint32(preview.size()))},
              -1};
  TiffIfd exif{{Ascii(0x9003, "2000:01:01 00:00:00")}, -1};
  return BuildTiff({ifd0, ifd1, sub, exif}, {preview, thumbnail});
}

inline QByteArray Box(const char *type, const QByteArray &payload) {
  char size[4];
  qToBigEndian(quint32(8 + payload.size()), size);
  return QByteArray(size, 4) + QByteArray(type, 4) + payload;
}

// A CR3's metadata boxes (ftyp "crx ", moov › Canon's uuid › CMT1 with IFD0, CMT2 with the
// Exif IFD) around no picture: what exiftool and exiv2 read a CR3's dates from.
inline QByteArray Cr3Skeleton() {
  const QByteArray canon = QByteArray::fromHex("85c0b687820f11e08111f4ce462b6a48");
  const QByteArray cmt1 = BuildTiff({{{Ascii(0x010f, "Canon"), Ascii(0x0110, "Canon EOS R5")}, -1}}, {});
  const QByteArray cmt2 = BuildTiff({{{Ascii(0x9003, "2000:01:01 00:00:00")}, -1}}, {});
  const QByteArray moov = Box("moov", Box("uuid", canon + Box("CMT1", cmt1) + Box("CMT2", cmt2)));
  const QByteArray ftyp =
      Box("ftyp", QByteArray("crx ") + QByteArray("\0\0\0\1", 4) + QByteArray("crx isom"));
  return ftyp + moov + Box("mdat", QByteArray(16, '\0'));
}

// Writes a picture of the kind `recipe` names ("jpeg", "jpeg digitized", "heic", "heic of
// tiles", "avif", "png eXIf", "png XMP", "webp", "tiff", "raw", "cr3") to `path`, of
// `picture` (a RAW: its preview), with the date taken written by exiftool; false (with
// why) where a tool it needs is missing.
inline bool MakeKind(const QByteArray &recipe, const QString &path, QString *why,
                     const QImage &picture = photoLike(640, 480, 3),
                     const QString &date = QStringLiteral("2021:02:03 04:05:06")) {
  const QStringList dated = {QStringLiteral("-DateTimeOriginal=") + date,
                             QStringLiteral("-SubSecTimeOriginal=789")};
  const auto exiftool = [&](QStringList args) {
    args << QStringLiteral("-q") << QStringLiteral("-overwrite_original") << path;
    return RunTool(QStringLiteral("exiftool"), args, why);
  };
  const auto write = [&](const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  const auto jpeg = [](const QImage &image) { return encodePicture(image, "jpeg", 95); };
  if (recipe == "jpeg") return write(jpeg(picture)) && exiftool(dated);
  if (recipe == "jpeg digitized")
    return write(jpeg(picture)) && exiftool({QStringLiteral("-ExifIFD:CreateDate=") + date,
                                             QStringLiteral("-SubSecTimeDigitized=789")});
  if (recipe == "heic" || recipe == "heic of tiles" || recipe == "avif") {
    const QString source = path + QStringLiteral(".png");
    // heif-enc lays a picture whose height is not a multiple of 64 out in tiles.
    const QImage encoded = recipe == "heic of tiles" ? photoLike(64, 48, 4) : picture;
    QStringList args = {QStringLiteral("-q"), QStringLiteral("50"), QStringLiteral("-o"), path, source};
    if (recipe == "avif") args.prepend(QStringLiteral("-A"));
    const bool made =
        encoded.save(source) && RunTool(QStringLiteral("heif-enc"), args, why) && exiftool(dated);
    QFile::remove(source);
    return made;
  }
  if (recipe == "png eXIf") return picture.save(path, "png") && exiftool(dated);
  if (recipe == "png XMP")
    return picture.save(path, "png") &&
           exiftool({QStringLiteral("-XMP-exif:DateTimeOriginal=") + date + QStringLiteral(".789")});
  if (recipe == "webp") return picture.save(path, "webp") && exiftool(dated);
  if (recipe == "tiff") return picture.save(path, "tiff") && exiftool(dated);
  if (recipe == "raw")
    return write(RawLikeTiff(jpeg(picture), jpeg(picture.scaled(picture.size() / 4)), 1)) && exiftool(dated);
  if (recipe == "cr3") return write(Cr3Skeleton()) && exiftool(dated);
  return false;
}

}  // namespace rbtest
