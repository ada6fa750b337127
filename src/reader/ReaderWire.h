#pragma once

#include "platform/ReaderFrames.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// What the window and its reader processes say to each other. A request names files of
// the folder the reader was last given; a reader answers each file of a request in turn,
// in one frame of its own, so the window always knows which file a reader was on when it
// died or stopped answering. Frames are checked field by field on both sides: a reader
// that answers nonsense is treated as one that crashed.
namespace rb::reader {

// What became of one file.
enum class ReadStatus : quint8 {
  Read,        // its metadata was read and holds a date taken
  NoMetadata,  // read, but it holds no date taken (a camera's make and model may be there)
  Unreadable,  // it could not be read; the cause says why
};

enum class ReadCause : quint8 {
  None,
  NotAPicture,  // no kind of picture the reader knows (a video or sound container is not
                // parsed at all), or an empty file
  OpenFailed,   // the file could not be opened or mapped (systemCode: errno)
  Crashed,      // the reader died while reading it (systemCode: its signal or exit status)
  Aborted,      // the reader aborted (a broken heap, a failed check inside a library)
  TimedOut,     // not read within its deadline; the reader was ended
  OutOfMemory,  // the reader reached its memory cap while reading it
  NoReader,     // no reader could be started (systemCode: errno or exit status)
  Garbled,      // the reader answered something that is not an answer
  Cancelled,    // the caller stopped waiting
  NoPreview,    // a picture request for a RAW that holds no preview
};
constexpr quint8 LastCause = quint8(ReadCause::NoPreview);

// Which tag the date taken came from.
enum class DateTag : quint8 {
  None,
  Original,      // Exif.Photo.DateTimeOriginal (+ SubSecTimeOriginal)
  Digitized,     // Exif.Photo.DateTimeDigitized (+ SubSecTimeDigitized)
  XmpOriginal,   // XMP exif:DateTimeOriginal, where the file has no EXIF date (PNG, WebP)
  XmpDigitized,  // XMP exif:DateTimeDigitized or xmp:CreateDate
};
constexpr quint8 LastTag = quint8(DateTag::XmpDigitized);

// The answer for one file of a facts request.
struct FileFacts {
  ReadStatus status = ReadStatus::Unreadable;
  ReadCause cause = ReadCause::None;
  qint32 systemCode = 0;
  qint64 takenNs = 0;  // nanoseconds since 1970, read as local time; only when status is Read
  DateTag tag = DateTag::None;
  QString make, model, serial;  // the camera's, where the file says (serial: the body's)

  bool operator==(const FileFacts &) const = default;
  static FileFacts unreadable(ReadCause cause, qint32 code = 0) {
    FileFacts f;
    f.cause = cause;
    f.systemCode = code;
    return f;
  }
};

// How the bytes of a picture answer are laid out.
enum class PixelLayout : quint8 {
  None,
  Rgba8888,  // decoded pixels, 4 bytes each (red, green, blue, alpha not premultiplied),
             // rows `stride` bytes apart, already upright
  Encoded,   // a picture file's bytes (a RAW's embedded preview) in `format`, still to be
             // turned by `orientation`
};

// The answer to a picture request; the bytes come beside it in a shared block.
struct PictureFacts {
  ReadStatus status = ReadStatus::Unreadable;  // Read when bytes come with it
  ReadCause cause = ReadCause::None;
  qint32 systemCode = 0;
  PixelLayout layout = PixelLayout::None;
  qint32 width = 0, height = 0, stride = 0;    // of the pixels handed back (Rgba8888)
  qint32 naturalWidth = 0, naturalHeight = 0;  // the picture's own size, upright
  quint8 orientation = 1;                      // EXIF orientation (1..8) still to apply
  QByteArray format;                           // of Encoded bytes: "jpeg", "tiff", …
  quint64 bytes = 0;                           // length of the shared block

  bool operator==(const PictureFacts &) const = default;
};

// The largest picture a reader decodes or the window maps, and the longest frame.
constexpr qint64 MaxPixels = platform::MaxPicturePixels;
constexpr int MaxFrameBytes = platform::MaxReaderFrameBytes;
// The version of these frames; a reader of another version is not used.
constexpr quint32 ProtocolVersion = 1;
// A reader that reaches its memory cap ends with this status.
constexpr int ExitOutOfMemory = 86;

enum class RequestKind : quint8 { Folder = 1, Facts = 2, Picture = 3 };

struct Request {
  RequestKind kind = RequestKind::Facts;
  QByteArray folderPath;  // Folder: where the layer hands no descriptor over, the path
  std::vector<QByteArray> names;
  QSize box;  // Picture: the box it is shown in (empty: natural size)
};

QByteArray EncodeFolder(const QByteArray &path);
QByteArray EncodeFacts(const std::vector<QByteArray> &names, size_t from, size_t count);
QByteArray EncodePicture(const QByteArray &name, QSize box);
std::optional<Request> DecodeRequest(const QByteArray &frame);

enum class AnswerKind : quint8 { Hello = 1, Facts = 2, Picture = 3 };

struct Answer {
  AnswerKind kind = AnswerKind::Hello;
  quint32 version = 0;  // Hello
  quint32 index = 0;    // Facts: which name of its request
  FileFacts facts;
  PictureFacts picture;
};

QByteArray EncodeHello();
QByteArray EncodeFactsAnswer(quint32 index, const FileFacts &facts);
QByteArray EncodePictureAnswer(const PictureFacts &picture);
std::optional<Answer> DecodeAnswer(const QByteArray &frame);

// The bytes a picture answer's block must hold, or -1 for an answer that does not add up.
qint64 ExpectedBlockBytes(const PictureFacts &picture);

}  // namespace rb::reader
