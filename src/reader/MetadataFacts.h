#pragma once

#include "Exiv2.h"
#include "ReaderWire.h"

namespace rb::reader {

// The date taken and the camera of metadata exiv2 has decoded: EXIF DateTimeOriginal with
// SubSecTimeOriginal, else DateTimeDigitized with SubSecTimeDigitized; where the EXIF
// block holds neither (PNG and WebP often keep their dates in XMP only), the same dates
// in XMP (exif:DateTimeOriginal; exif:DateTimeDigitized, else xmp:CreateDate). Make, model and the body's
// serial number wherever the EXIF block (or a maker note exiv2 decodes) holds them.
FileFacts MetadataFacts(const Exiv2::ExifData &exif, const Exiv2::XmpData &xmp);

}  // namespace rb::reader
