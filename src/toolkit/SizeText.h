#pragma once

#include <QString>
#include <QtGlobal>

// File sizes as the size labels show them.
namespace rb {

// A kilobyte count as the size labels show it: "1023KB", "1.5MB", "1.07MB", "1.MB".
QString FileSizeText(qint64 kilobytes);

// Whole kilobytes of a file length, truncated toward zero.
inline qint64 KilobytesOf(qint64 bytes) { return bytes / 1024; }

}  // namespace rb
