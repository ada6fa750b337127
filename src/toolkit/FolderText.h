#pragma once

#include <QString>
#include <QtGlobal>

// Path and size texts shared by the commands of both panes.
namespace rb {

// A pane's folder made ready to have "/" + a bare name appended: a root ("/", or a
// drive root such as "C:\") loses its trailing separator, so full names never carry two.
QString NormalizeFolderPath(const QString &folder);

// folder (as NormalizeFolderPath gives it) + "/" + bare name.
QString FullFileName(const QString &normalizedFolder, const QString &name);

// A kilobyte count as the size labels show it: "1023KB", "1.5MB", "1.07MB", "1.MB".
QString FileSizeText(qint64 kilobytes);

// Whole kilobytes of a file length, truncated toward zero.
inline qint64 KilobytesOf(qint64 bytes) { return bytes / 1024; }

}  // namespace rb
