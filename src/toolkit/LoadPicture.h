#pragma once

#include "Picture.h"
#include "platform/FileSystem.h"
#include "platform/ReaderFrames.h"

#include <QByteArray>
#include <QSize>

#include <functional>

// Picture loading: JPEG, GIF, BMP, icons, and PNG, WebP and TIFF where Qt's image
// format plug-ins are installed, read by the file's native bytes and shown upright by
// its EXIF orientation; what Qt cannot read (HEIC, HEIF, AVIF, a RAW's largest preview)
// through the reader processes the request names. Safe to call on any thread.
namespace rb::readers {
class ReaderPool;
}

namespace rb {

struct PictureRequest {
  // The size, in device pixels, of the box that shows the picture stretched; the picture
  // is decoded for it (a JPEG decoder then reads a fraction of the pixels). Empty: the
  // natural size.
  QSize boxSize;
  // The natural-size picture is kept as well when the file has at most this many bytes.
  qint64 keepFullUpTo = -1;
  // The window's reader processes, for the kinds Qt does not decode; none: such a file
  // fails as one that is no picture.
  readers::ReaderPool *readers = nullptr;

  bool operator==(const PictureRequest &) const = default;
};

// The largest picture that is decoded: enough for a 100-megapixel photo.
using platform::MaxPicturePixels;

// Loads the picture of the file; stamp (when given) receives the opened file's stamp. A
// file that cannot be opened or is no picture that can be read fails with a Failure
// naming the file and the cause (481 for a picture that cannot be read, with the reader's
// cause where a reader could not show it). A reader's picture is waited for within its
// deadline; `keepAlive` (when given) runs on the caller's thread every few milliseconds
// meanwhile, as the window's thread passes what keeps it painting.
Picture LoadPicture(const QByteArray &nativePath, const PictureRequest &request,
                    platform::FileStamp *stamp = nullptr, const std::function<void()> &keepAlive = {});

}  // namespace rb
