#pragma once

#include <QByteArray>

// The parts of the trash that are the same on every system: the names a file takes in
// the trash and the text of its info file.
namespace rb::platform {

constexpr char TrashInfoSuffix[] = ".trashinfo";
constexpr long TrashInfoSuffixLength = sizeof(TrashInfoSuffix) - 1;

// How many names a file tries in the trash before the trash counts as full.
constexpr int MaxTrashCandidates = 100000;

// The k-th name (from 1) a file tries in the trash: its own name, then "stem.k.ext",
// shortened at a character's edge (UTF-8) to at most `limit` bytes. Empty when no name
// fits.
QByteArray trashCandidate(const QByteArray &name, int k, long limit);

// The info file of a trashed file.
QByteArray trashInfoText(const QByteArray &path, const QByteArray &deletionDate);

}  // namespace rb::platform
