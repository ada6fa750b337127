#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace rb::reader {

// The EXIF block and the XMP packet of a HEIF file, found by walking its boxes: the top
// level's box headers, then the meta box's item information (iinf) and item locations
// (iloc), and the items' bytes where they lie. libheif 1.15, opening a file, reads the
// primary picture's data whole (4 MB for a phone's photo) though the metadata wants a few
// hundred bytes; this reads those alone.
//
// Only the plain layout phones and cameras write is taken: one meta box, at most one EXIF
// item and one XMP item, each in one piece of the file itself. For anything else (items
// in the meta box's own data, split items, several of a kind, a box that does not add up)
// it gives nothing, and libheif is asked instead.
struct HeifMetadata {
  QByteArray exif;  // from its TIFF header on, as HeifFile::exifBlock(); empty: none
  QByteArray xmp;   // empty: none
};
std::optional<HeifMetadata> HeifMetadataOf(const uchar *data, qint64 size);

}  // namespace rb::reader
