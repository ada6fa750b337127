#pragma once

#include <QStringList>

// The kinds of pictures the program knows by their extensions.
namespace rb {

// The extensions of cameras' RAW files, in lower case: the companions a picture's RAW file
// may have, the " RAW" kind's list, the files whose largest preview view mode shows.
const QStringList &RawExtensions();

// Whether a file's name ends in a RAW file's extension, in any case.
bool HasRawExtension(const QString &name);

// Whether a file's name ends in the extension of a picture the program shows (Qt's kinds,
// HEIC, HEIF and AVIF, the RAW files), in any case.
bool HasPictureExtension(const QString &name);

}  // namespace rb
