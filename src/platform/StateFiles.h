#pragma once

#include "FileResult.h"

#include <QByteArray>
#include <QString>

class QFileDevice;

// The program's own records that must outlive a crash or a power loss (the rename
// journal). Each is written whole or not at all: a crash at any moment leaves either the
// file as it was or the whole new one, never a part.
namespace rb::platform {

// Where the records live: $XDG_STATE_HOME/Renbanker (when that is an absolute path),
// else ~/.local/state/Renbanker. Read afresh each time; the folder may not exist yet.
QString stateFolder();

// Writes `data` as the file `path`, replacing what was there: under a temporary name
// beside it, flushed to the disk, renamed
// into place, and the folder flushed. Makes the folder when it is missing.
FileResult writeDurably(const QString &path, const QByteArray &data);

// Adds `data` at the end of the existing file `path` and flushes it to the disk.
FileResult appendDurably(const QString &path, const QByteArray &data);

// Flushes what was written to the open file to the disk (its data, and the size that
// holds it).
FileResult flushToDisk(QFileDevice &file);

// Removes the file `path` and flushes its folder, so the removal outlives a power loss.
FileResult removeDurably(const QString &path);

// Whether a file of the state folder is what a crash during writeDurably leaves (never
// a record; removed at the next start).
bool isInterruptedWrite(const QString &fileName);

}  // namespace rb::platform
