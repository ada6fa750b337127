/*
 * Finds a HEIF file's EXIF and XMP bytes by walking box headers, without decoding a picture.
 * HeifMetadataOf goes over the top-level boxes to the meta box, has ReadItems collect what the
 * items are and ReadPlaces where they lie, and joins the two lists by item id. Reader does the
 * bounds checking underneath: a failed read sticks, so a caller may read several fields and test
 * ok() once. Sizes and offsets come from the file and are compared with the bytes at hand before
 * use.
 */
#include "HeifBoxes.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace rb::reader {

namespace {

// An item longer than these is refused before it is copied; HeifFile keeps the same limits.
constexpr qint64 MaxExifBytes = qint64(64) << 20, MaxXmpBytes = qint64(16) << 20;

// A range of the file's bytes read front to back; any read past its end fails it for good.
class Reader {
 public:
  Reader(const uchar *data, qint64 size) : m_data(data), m_size(size) {}

  bool ok() const { return m_ok; }
  qint64 left() const { return m_ok ? m_size - m_at : 0; }
  qint64 at() const { return m_at; }
  const uchar *here() const { return m_data + m_at; }

  // Zero bytes give 0 and leave the position alone, which ReadPlaces relies on for fields of width
  // 0. A failed read gives 0 too, so ok() tells the two apart.
  quint64 number(int bytes) {  // big-endian, 0 to 8 bytes
    if (!take(bytes)) return 0;
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | m_data[m_at - bytes + i];
    return v;
  }
  bool skip(qint64 bytes) { return take(bytes); }
  // A text ending in NUL; false where it runs past the end.
  bool text(QByteArray &out) {
    const void *end = m_ok ? memchr(m_data + m_at, 0, size_t(m_size - m_at)) : nullptr;
    if (!end) return m_ok = false;
    const qint64 length = static_cast<const uchar *>(end) - (m_data + m_at);
    out = QByteArray(reinterpret_cast<const char *>(m_data + m_at), qsizetype(length));
    m_at += length + 1;
    return true;
  }

 private:
  bool take(qint64 bytes) {
    // Compared with what is left rather than added to m_at, so a huge length cannot overflow.
    if (!m_ok || bytes < 0 || bytes > m_size - m_at) return m_ok = false;
    m_at += bytes;
    return true;
  }

  const uchar *m_data;
  qint64 m_size;
  qint64 m_at = 0;
  bool m_ok = true;
};

struct Box {
  quint32 type = 0;
  Reader content{nullptr, 0};  // what follows the header
};

constexpr quint32 Type(const char (&t)[5]) {
  return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 | uchar(t[3]);
}

// The next box of `r`, its content a reader of its own; nothing once `r` ends or a box runs
// past it.
std::optional<Box> NextBox(Reader &r) {
  if (r.left() < 8) return std::nullopt;
  const qint64 startAt = r.at(), room = r.left();
  const uchar *start = r.here();
  quint64 size = r.number(4);
  Box box;
  box.type = quint32(r.number(4));
  qint64 header = 8;
  if (size == 1) {
    size = r.number(8);
    header = 16;
  } else if (size == 0) {
    size = quint64(room);  // to the end
  }
  if (box.type == Type("uuid")) header += 16;
  // Checked while still unsigned: a 64-bit size beyond qint64 must not reach the casts below. A
  // size smaller than its own header, such as 4, is refused too.
  if (!r.ok() || size < quint64(header) || size > quint64(room)) return std::nullopt;
  box.content = Reader(start + header, qint64(size) - header);
  // Part of the box is read already: for one of 100 bytes with an 8-byte header, 92 more are
  // skipped.
  r.skip(qint64(size) - (r.at() - startAt));
  return box;
}

struct Item {
  quint32 id = 0;
  bool exif = false, xmp = false;
};

struct Place {
  quint32 id = 0;
  bool inFile = false;  // one extent, in this file, by its offset
  quint64 offset = 0, length = 0;
};

bool ReadItems(Reader r, std::vector<Item> &items) {
  const int version = int(r.number(1));
  r.skip(3);
  const quint64 count = r.number(version == 0 ? 2 : 4);
  for (quint64 i = 0; i < count && r.ok(); ++i) {
    const std::optional<Box> infe = NextBox(r);
    if (!infe || infe->type != Type("infe")) return false;
    Reader e = infe->content;
    const int v = int(e.number(1));
    e.skip(3);
    if (v < 2) return false;  // the old form names no item type
    Item item;
    item.id = quint32(e.number(v == 2 ? 2 : 4));
    e.skip(2);  // protection
    const quint32 type = quint32(e.number(4));
    item.exif = type == Type("Exif");
    if (type == Type("mime")) {
      QByteArray name, contentType;
      if (e.text(name) && e.text(contentType)) item.xmp = contentType == "application/rdf+xml";
    }
    if (!e.ok()) return false;
    items.push_back(item);
  }
  return r.ok();
}

bool ReadPlaces(Reader r, std::vector<Place> &places) {
  const int version = int(r.number(1));
  r.skip(3);
  if (version > 2) return false;
  const int sizes = int(r.number(1)), more = int(r.number(1));
  // Each width is half a byte: 0x44 means 4-byte offsets and 4-byte lengths.
  const int offsetSize = sizes >> 4, lengthSize = sizes & 15, baseSize = more >> 4;
  const int indexSize = version == 0 ? 0 : more & 15;
  for (const int s : {offsetSize, lengthSize, baseSize, indexSize})
    if (s != 0 && s != 4 && s != 8) return false;
  const quint64 count = r.number(version < 2 ? 2 : 4);
  for (quint64 i = 0; i < count && r.ok(); ++i) {
    Place p;
    p.id = quint32(r.number(version < 2 ? 2 : 4));
    const int method = version == 0 ? 0 : int(r.number(2) & 15);
    const quint64 reference = r.number(2);
    const quint64 base = r.number(baseSize);
    const quint64 extents = r.number(2);
    for (quint64 k = 0; k < extents && r.ok(); ++k) {
      r.skip(indexSize);
      const quint64 offset = r.number(offsetSize), length = r.number(lengthSize);
      if (k == 0) {
        p.offset = base + offset;
        p.length = length;
      }
    }
    // Items laid out otherwise are still listed, and refused only if bytesOf wants them. The last
    // test catches a base plus offset that wrapped past 64 bits.
    p.inFile = method == 0 && reference == 0 && extents == 1 && p.length > 0 && p.offset >= base;
    places.push_back(p);
  }
  return r.ok();
}

}  // namespace

std::optional<HeifMetadata> HeifMetadataOf(const uchar *data, qint64 size) {
  Reader file(data, size);
  std::optional<Reader> meta;
  // A box that runs past the end stops the walk as the end itself does; a meta box found before it
  // still counts.
  while (const std::optional<Box> box = NextBox(file)) {
    if (box->type != Type("meta")) continue;
    if (meta) return std::nullopt;  // two of them
    meta = box->content;
  }
  if (!meta) return std::nullopt;
  meta->skip(4);  // version and flags
  // Both lists are filled before an item is looked up, so iinf and iloc may come in either order.
  std::vector<Item> items;
  std::vector<Place> places;
  bool itemsRead = false, placesRead = false;
  while (const std::optional<Box> box = NextBox(*meta)) {
    if (box->type == Type("iinf")) {
      if (itemsRead || !ReadItems(box->content, items)) return std::nullopt;
      itemsRead = true;
    } else if (box->type == Type("iloc")) {
      if (placesRead || !ReadPlaces(box->content, places)) return std::nullopt;
      placesRead = true;
    }
  }
  if (!itemsRead || !placesRead) return std::nullopt;

  const auto bytesOf = [&](quint32 id, qint64 most, QByteArray &out) {
    for (const Place &p : places) {
      if (p.id != id) continue;
      // The offset is tested first so that the subtraction cannot wrap: with 1000 bytes, offset
      // 900 and length 200, the length exceeds the 100 left.
      if (!p.inFile || p.length > quint64(most) || p.offset > quint64(size) ||
          p.length > quint64(size) - p.offset)
        return false;
      out = QByteArray(reinterpret_cast<const char *>(data + p.offset), qsizetype(p.length));
      return true;
    }
    return false;  // an item without a place
  };
  HeifMetadata found;
  int exifItems = 0, xmpItems = 0;
  for (const Item &item : items) {
    if (item.exif) {
      QByteArray block;
      if (++exifItems > 1 || !bytesOf(item.id, MaxExifBytes, block) || block.size() <= 4) return std::nullopt;
      // The block starts with where its TIFF structure starts, past a 4-byte count.
      const quint32 offset = qFromBigEndian<quint32>(block.constData());
      if (offset > quint32(block.size() - 4)) return std::nullopt;
      // With a count of 6, as where "Exif" and two NULs come first, the TIFF structure starts at
      // byte 10.
      found.exif = block.mid(4 + qsizetype(offset));
    } else if (item.xmp) {
      if (++xmpItems > 1 || !bytesOf(item.id, MaxXmpBytes, found.xmp)) return std::nullopt;
    }
  }
  // Both fields may be empty here: the boxes were read and name no such item, which is an answer,
  // unlike nullopt.
  return found;
}

}  // namespace rb::reader
