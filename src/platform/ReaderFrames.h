#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

// What the window and its reader processes hold each other to, on both sides of the
// channel and in the frames' own rules (reader/ReaderWire.h).
namespace rb::platform {

// The largest picture a reader decodes or the window maps: enough for a 100-megapixel photo.
constexpr qint64 MaxPicturePixels = 120'000'000;
// The largest block of pixels handed over: such a picture, four bytes a pixel.
constexpr qint64 MaxPictureBlockBytes = MaxPicturePixels * 4;
// No frame is longer (names are at most 255 bytes; a request carries a few dozen).
constexpr int MaxReaderFrameBytes = 64 * 1024;

// Where frames go down a byte stream (the portable layer's pipes), each comes after a head
// of 8 bytes: its length and the length of the block behind it, little-endian.
constexpr int FrameHeadBytes = 8;

inline QByteArray FrameHead(quint32 frameBytes, quint32 blockBytes) {
  char head[FrameHeadBytes];
  qToLittleEndian(frameBytes, head);
  qToLittleEndian(blockBytes, head + 4);
  return QByteArray(head, FrameHeadBytes);
}

inline void ReadFrameHead(const char *head, quint32 &frameBytes, quint32 &blockBytes) {
  frameBytes = qFromLittleEndian<quint32>(head);
  blockBytes = qFromLittleEndian<quint32>(head + 4);
}

}  // namespace rb::platform
