#pragma once

#include <QByteArray>
#include <QString>

// The names a two-phase run gives its files while every one of them is between its old
// and its new name; the undo and the recovery of such a run find them by the same rule.
namespace rb::rename {

// The temporary name for a file: the name less its last four characters (bytes, for a
// name that is not valid text), the mark, the extension. False when the name is too short
// to have one.
bool TemporaryNameOf(const QString &name, const QByteArray &native, const QString &extension, QString &shown,
                     QByteArray &nativeShown);
// The same, for a run's many files: `nativeEnd` is the mark and the extension in native
// bytes, worked out once for them all.
bool TemporaryNameOf(const QString &name, const QByteArray &native, const QString &extension,
                     const QByteArray &nativeEnd, QString &shown, QByteArray &nativeShown);

// The mark a temporary name carries before its extension.
const QString &TemporaryMark();

// Why the file `shown` (as messages name it) cannot go through a temporary name.
QString TooShortForTemporaryName(const QString &shown);

}  // namespace rb::rename
