/*
 * Turns requests and answers into flat byte frames and back. A frame is one kind byte followed by
 * its fields in a fixed order, numbers little-endian and strings behind a 16-bit length, so an
 * encoder and its decoder must name the same fields in the same order. Writer appends the fields;
 * Scanner reads them and remembers the first failure, which lets a decoder read straight on and
 * judge once at the end. A decoder gives a value only when each check held and the frame ended
 * exactly there.
 */
#include "ReaderWire.h"

#include <QtEndian>

#include <limits>

namespace rb::reader {

namespace {

// Texts of the camera beyond this are cut: no camera writes one so long.
constexpr int MaxText = 256;
// EncodeFacts does not check this limit, but DecodeRequest refuses a count above it, so callers
// must split longer lists first.
constexpr int MaxNamesPerRequest = 512;

class Writer {
 public:
  explicit Writer(quint8 kind) { m_out.append(char(kind)); }
  Writer &u8(quint8 v) {
    m_out.append(char(v));
    return *this;
  }
  template <typename T>
  Writer &number(T v) {
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    m_out.append(b, sizeof(T));
    return *this;
  }
  // The cut keeps the size within the 16-bit length written before the bytes; "jpeg" goes out as
  // 4, 0 and then its four letters.
  Writer &bytes(const QByteArray &b, int max = std::numeric_limits<quint16>::max()) {
    const QByteArray cut = b.left(max);
    number(quint16(cut.size()));
    m_out.append(cut);
    return *this;
  }
  // The limit counts UTF-8 bytes, not characters, and is the one Scanner::text checks, so a long
  // text arrives shortened instead of failing its frame.
  Writer &text(const QString &s) { return bytes(s.toUtf8(), MaxText); }
  // Moves the buffer out, so this must be the last call on a Writer.
  QByteArray take() { return std::move(m_out); }

 private:
  QByteArray m_out;
};

// Reads a frame front to back; any read past its end leaves it failed.
class Scanner {
 public:
  explicit Scanner(const QByteArray &frame) : m_frame(frame) {}
  bool ok() const { return m_ok; }
  bool atEnd() const { return m_at == m_frame.size(); }
  quint8 u8() {
    if (!need(1)) return 0;
    return quint8(m_frame[m_at++]);
  }
  template <typename T>
  T number() {
    // After a failure this and later reads give zero without moving, so callers need not test each
    // field.
    if (!need(sizeof(T))) return T();
    const T v = qFromLittleEndian<T>(m_frame.constData() + m_at);
    m_at += sizeof(T);
    return v;
  }
  QByteArray bytes() {
    const quint16 n = number<quint16>();
    // The length is checked against what is left before the copy, since mid() would quietly return
    // fewer bytes: a length of 10 with 4 bytes left fails the frame.
    if (!need(n)) return {};
    const QByteArray b = m_frame.mid(m_at, n);
    m_at += n;
    return b;
  }
  QString text() {
    const QByteArray b = bytes();
    if (b.size() > MaxText) m_ok = false;
    return QString::fromUtf8(b);
  }
  void fail() { m_ok = false; }

 private:
  // Failure sticks: once m_ok is false even need(0) is refused. Comparing with the bytes left
  // avoids adding an untested length to m_at.
  bool need(qsizetype n) {
    if (!m_ok || m_frame.size() - m_at < n) m_ok = false;
    return m_ok;
  }
  // A reference, not a copy: the frame must outlive the Scanner.
  const QByteArray &m_frame;
  qsizetype m_at = 1;  // past the kind
  bool m_ok = true;
};

// Names are raw bytes in no assumed encoding. A zero byte is refused because it would end the name
// early wherever it is used as a C string.
bool ValidName(const QByteArray &name) {
  return !name.isEmpty() && name.size() <= 4096 && !name.contains('\0');
}

}  // namespace

QByteArray EncodeFolder(const QByteArray &path) {
  return Writer(quint8(RequestKind::Folder)).bytes(path).take();
}

// The caller keeps from + count within names; nothing here checks it.
QByteArray EncodeFacts(const std::vector<QByteArray> &names, size_t from, size_t count) {
  Writer w(quint8(RequestKind::Facts));
  w.number(quint32(count));
  for (size_t i = from; i < from + count; ++i) w.bytes(names[i]);
  return w.take();
}

// A default QSize is -1 by -1; it is sent as 0 by 0, because DecodeRequest refuses negative sides.
QByteArray EncodePicture(const QByteArray &name, QSize box) {
  return Writer(quint8(RequestKind::Picture))
      .bytes(name)
      .number(qint32(qMax(0, box.width())))
      .number(qint32(qMax(0, box.height())))
      .take();
}

std::optional<Request> DecodeRequest(const QByteArray &frame) {
  if (frame.isEmpty() || frame.size() > MaxFrameBytes) return std::nullopt;
  Scanner s(frame);
  Request r;
  switch (RequestKind(frame[0])) {
    case RequestKind::Folder:
      r.kind = RequestKind::Folder;
      r.folderPath = s.bytes();
      break;
    case RequestKind::Facts: {
      r.kind = RequestKind::Facts;
      const quint32 count = s.number<quint32>();
      // Tested before the loop, so a false count cannot make it run long; the loop also stops at
      // the first name that fails.
      if (count == 0 || count > MaxNamesPerRequest) return std::nullopt;
      for (quint32 i = 0; i < count && s.ok(); ++i) {
        r.names.push_back(s.bytes());
        if (!ValidName(r.names.back())) s.fail();
      }
      break;
    }
    case RequestKind::Picture: {
      r.kind = RequestKind::Picture;
      r.names.push_back(s.bytes());
      const qint32 w = s.number<qint32>(), h = s.number<qint32>();
      // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass. A box
      // of 0 by 0 is allowed and means natural size.
      if (!ValidName(r.names.back()) || w < 0 || h < 0 || qint64(w) * h > MaxPixels) s.fail();
      r.box = QSize(w, h);
      break;
    }
    default:
      return std::nullopt;
  }
  // Bytes left over after the last field also make the frame invalid.
  if (!s.ok() || !s.atEnd()) return std::nullopt;
  return r;
}

// Five bytes in all: kind 1, then version 1 as 1, 0, 0, 0.
QByteArray EncodeHello() { return Writer(quint8(AnswerKind::Hello)).number(ProtocolVersion).take(); }

// With three empty texts the frame is 26 bytes: 20 for the kind and the fixed fields, 2 for each
// text's length.
QByteArray EncodeFactsAnswer(quint32 index, const FileFacts &f) {
  return Writer(quint8(AnswerKind::Facts))
      .number(index)
      .u8(quint8(f.status))
      .u8(quint8(f.cause))
      .number(f.systemCode)
      .number(f.takenNs)
      .u8(quint8(f.tag))
      .text(f.make)
      .text(f.model)
      .text(f.serial)
      .take();
}

QByteArray EncodePictureAnswer(const PictureFacts &p) {
  return Writer(quint8(AnswerKind::Picture))
      .u8(quint8(p.status))
      .u8(quint8(p.cause))
      .number(p.systemCode)
      .u8(quint8(p.layout))
      .number(p.width)
      .number(p.height)
      .number(p.stride)
      .number(p.naturalWidth)
      .number(p.naturalHeight)
      .u8(p.orientation)
      .bytes(p.format, 16)
      .number(p.bytes)
      .take();
}

std::optional<Answer> DecodeAnswer(const QByteArray &frame) {
  if (frame.isEmpty() || frame.size() > MaxFrameBytes) return std::nullopt;
  Scanner s(frame);
  Answer a;
  // An out-of-range value is still cast and returned, but the failed Scanner keeps the answer from
  // leaving DecodeAnswer.
  const auto status = [&](quint8 v) {
    if (v > quint8(ReadStatus::Unreadable)) s.fail();
    return ReadStatus(v);
  };
  const auto cause = [&](quint8 v) {
    if (v > LastCause) s.fail();
    return ReadCause(v);
  };
  switch (AnswerKind(frame[0])) {
    case AnswerKind::Hello:
      a.kind = AnswerKind::Hello;
      a.version = s.number<quint32>();
      break;
    case AnswerKind::Facts: {
      a.kind = AnswerKind::Facts;
      a.index = s.number<quint32>();
      FileFacts &f = a.facts;
      f.status = status(s.u8());
      f.cause = cause(s.u8());
      f.systemCode = s.number<qint32>();
      f.takenNs = s.number<qint64>();
      const quint8 tag = s.u8();
      // A tag must come with Read and with no other status: Read with tag None fails, and so does
      // NoMetadata with Original.
      if (tag > LastTag || (f.status == ReadStatus::Read) != (tag != 0)) s.fail();
      f.tag = DateTag(tag);
      f.make = s.text();
      f.model = s.text();
      f.serial = s.text();
      break;
    }
    case AnswerKind::Picture: {
      a.kind = AnswerKind::Picture;
      PictureFacts &p = a.picture;
      p.status = status(s.u8());
      p.cause = cause(s.u8());
      p.systemCode = s.number<qint32>();
      const quint8 layout = s.u8();
      if (layout > quint8(PixelLayout::Encoded)) s.fail();
      p.layout = PixelLayout(layout);
      p.width = s.number<qint32>();
      p.height = s.number<qint32>();
      p.stride = s.number<qint32>();
      p.naturalWidth = s.number<qint32>();
      p.naturalHeight = s.number<qint32>();
      p.orientation = s.u8();
      p.format = s.bytes();
      p.bytes = s.number<quint64>();
      // Sizes are checked only for Read; an answer without a picture may leave them at zero.
      if (p.status == ReadStatus::Read && ExpectedBlockBytes(p) < 0) s.fail();
      break;
    }
    default:
      return std::nullopt;
  }
  if (!s.ok() || !s.atEnd()) return std::nullopt;
  return a;
}

qint64 ExpectedBlockBytes(const PictureFacts &p) {
  const bool sizesOk = p.naturalWidth > 0 && p.naturalHeight > 0 &&
                       qint64(p.naturalWidth) * p.naturalHeight <= MaxPixels && p.orientation >= 1 &&
                       p.orientation <= 8;
  if (!sizesOk || p.bytes == 0) return -1;
  switch (p.layout) {
    case PixelLayout::Rgba8888:
      // A row may be padded by up to 64 bytes. For 100 by 50 pixels the stride may be 400 to 464,
      // and at 400 the block must be exactly 20000 bytes.
      if (p.width <= 0 || p.height <= 0 || qint64(p.width) * p.height > MaxPixels ||
          qint64(p.stride) < qint64(p.width) * 4 || qint64(p.stride) > qint64(p.width) * 4 + 64 ||
          p.bytes != quint64(qint64(p.stride) * p.height))
        return -1;
      return qint64(p.bytes);
    // Width, height and stride are not looked at here, as they describe decoded pixels only.
    case PixelLayout::Encoded:
      if (p.format.isEmpty() || p.bytes > quint64(platform::MaxPictureBlockBytes)) return -1;
      return qint64(p.bytes);
    case PixelLayout::None:
      break;
  }
  return -1;
}

}  // namespace rb::reader
