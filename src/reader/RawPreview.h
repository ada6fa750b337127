#pragma once

#include "Exiv2.h"
#include "ReaderWire.h"
#include "platform/SharedBlock.h"

#include <memory>

namespace rb::reader {

// The largest preview a RAW file holds (exiv2's PreviewManager finds them in the TIFF
// structure and the maker notes), its bytes as they are stored (a JPEG mostly) into a new
// block, with the RAW's EXIF orientation for the window to turn it upright by.
PictureFacts RawPreview(const Exiv2::Image &image, std::unique_ptr<platform::SharedBlock> &block);

}  // namespace rb::reader
