#pragma once

#include "ReaderJob.h"

#include <QImage>

namespace rb::readers {

// The picture of a reader's answer, upright: decoded pixels are shown where they lie in
// the shared block (no copy; the image holds the block), a RAW's preview is decoded by
// Qt and turned by the RAW's orientation. A null image for an answer without a picture.
QImage ReaderImage(const PictureAnswer &answer);

}  // namespace rb::readers
