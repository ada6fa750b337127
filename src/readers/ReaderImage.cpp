/*
 * Makes a QImage from a reader's answer in one of two ways. Decoded pixels are wrapped in place,
 * with a share of the block tied to the image's life; encoded bytes go through QImageReader and
 * are then turned upright.
 */
#include "ReaderImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

namespace rb::readers {

namespace {

// EXIF orientations as Qt's reader applies them: a mirror or a flip first, then a turn.
QImage Upright(const QImage &stored, int orientation) {
  switch (orientation) {
    case 2:
      return stored.mirrored(true, false);
    case 3:
      return stored.mirrored(true, true);
    case 4:
      return stored.mirrored(false, true);
    case 5:
      // Flip and turn together swap rows and columns: the pixel at (x, y) lands at (y, x).
      return stored.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
      return stored.transformed(QTransform().rotate(90));
    case 7:
      return stored.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
      return stored.transformed(QTransform().rotate(270));
    default:
      return stored;
  }
}

// Qt calls this when the last image sharing the pixels goes, which gives up that image's share of
// the block.
void ReleaseBlock(void *holder) {
  delete static_cast<std::shared_ptr<const platform::SharedBlock> *>(holder);
}

}  // namespace

QImage ReaderImage(const PictureAnswer &answer) {
  const PictureFacts &p = answer.facts;
  if (p.status != reader::ReadStatus::Read || !answer.block) return QImage();
  if (p.layout == reader::PixelLayout::Rgba8888) {
    return QImage(answer.block->data(), p.width, p.height, p.stride, QImage::Format_RGBA8888, ReleaseBlock,
                  new std::shared_ptr<const platform::SharedBlock>(answer.block));
  }
  // The array only points into the block; answer keeps it mapped until read() has finished
  // decoding.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(answer.block->data()),
                                                   qsizetype(answer.block->size()));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, p.format);
  // The RAW's orientation counts, not whatever the preview says of itself.
  reader.setAutoTransform(false);
  return Upright(reader.read(), p.orientation);
}

}  // namespace rb::readers
