/*
 * Wraps libheif for one file held in memory: open() sets up the context and the primary picture's
 * handle, and the other methods work from that handle, giving empty bytes or NotAPicture while it
 * is null. decode() picks its source, the primary picture or a thumbnail, has libheif turn it into
 * RGBA, shrinks it where the box allows and seals the result in a shared block. What libheif hands
 * to decode() is released by holders, on early returns too.
 */
#include "HeifFile.h"

#include <libheif/heif.h>

#include <QtEndian>

#include <cstring>
#include <vector>

namespace rb::reader {

namespace {

// Packs both libheif codes into one number: code 2 with subcode 100 gives 2100.
PictureFacts Failed(const heif_error &e) {
  PictureFacts p;
  p.cause = e.code == heif_error_Memory_allocation_error ? ReadCause::OutOfMemory : ReadCause::NotAPicture;
  p.systemCode = int(e.code) * 1000 + int(e.subcode);
  return p;
}

struct ImageHolder {
  heif_image *image = nullptr;
  ~ImageHolder() {
    if (image) heif_image_release(image);
  }
};

struct HandleHolder {
  heif_image_handle *handle = nullptr;
  ~HandleHolder() {
    if (handle) heif_image_handle_release(handle);
  }
};

// The thumbnail that covers the box, if the file holds one: decoding it costs a fraction.
heif_image_handle *ThumbnailFor(heif_image_handle *primary, QSize box) {
  // The caller owns the handle returned; null means the primary picture is to be decoded. Of
  // several that cover the box the narrowest wins: for 200 × 200, one of 320 × 240 is taken over
  // one of 640 × 480.
  if (box.isEmpty()) return nullptr;
  const int count = heif_image_handle_get_number_of_thumbnails(primary);
  if (count <= 0) return nullptr;
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
  heif_image_handle *best = nullptr;
  for (const heif_item_id id : ids) {
    heif_image_handle *t = nullptr;
    if (heif_image_handle_get_thumbnail(primary, id, &t).code != heif_error_Ok) continue;
    const int w = heif_image_handle_get_width(t), h = heif_image_handle_get_height(t);
    const bool covers = w >= box.width() && h >= box.height();
    // One handle at most stays open past its turn: the old best or the newcomer is released here.
    if (covers && (!best || w < heif_image_handle_get_width(best))) {
      if (best) heif_image_handle_release(best);
      best = t;
    } else {
      heif_image_handle_release(t);
    }
  }
  return best;
}

// Each pixel of the result is the mean of a factor × factor square of the source.
void Shrink(const uchar *from, int fromStride, int factor, uchar *to, int width, int height) {
  // The width and height are the result's, so factor times each must fit in the source. Source
  // columns and rows left over at the right and bottom are not read.
  const int area = factor * factor;
  std::vector<quint32> sums(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int dy = 0; dy < factor; ++dy) {
      const uchar *row = from + qint64(y * factor + dy) * fromStride;
      for (int x = 0; x < width; ++x) {
        const uchar *p = row + qint64(x) * factor * 4;
        quint32 *s = sums.data() + qint64(x) * 4;
        for (int dx = 0; dx < factor; ++dx, p += 4) {
          s[0] += p[0];
          s[1] += p[1];
          s[2] += p[2];
          s[3] += p[3];
        }
      }
    }
    uchar *out = to + qint64(y) * width * 4;
    // Half the area is added to round: a sum of 7 over 4 pixels gives 2, not 1.
    for (int i = 0; i < width * 4; ++i) out[i] = uchar((sums[size_t(i)] + area / 2) / area);
  }
}

}  // namespace

HeifFile::HeifFile() = default;

HeifFile::~HeifFile() {
  if (m_primary) heif_image_handle_release(m_primary);
  if (m_context) heif_context_free(m_context);
}

// The bytes are not copied, so they must stay in place for as long as this object is used. Call it
// once per object: the pointers are set without releasing earlier ones. After a failure the
// destructor still frees the context.
bool HeifFile::open(const uchar *data, qint64 size) {
  m_context = heif_context_alloc();
  if (!m_context) return false;
  if (heif_context_read_from_memory_without_copy(m_context, data, size_t(size), nullptr).code !=
      heif_error_Ok)
    return false;
  return heif_context_get_primary_image_handle(m_context, &m_primary).code == heif_error_Ok;
}

QByteArray HeifFile::exifBlock() const {
  if (!m_primary) return {};
  heif_item_id id = 0;
  // There is room for one id, so one block is taken even where the file holds several.
  if (heif_image_handle_get_list_of_metadata_block_IDs(m_primary, "Exif", &id, 1) != 1) return {};
  const size_t size = heif_image_handle_get_metadata_size(m_primary, id);
  // Refusing 4 bytes or fewer also keeps size - 4 below from wrapping.
  if (size <= 4 || size > (64u << 20)) return {};
  QByteArray block(qsizetype(size), Qt::Uninitialized);
  if (heif_image_handle_get_metadata(m_primary, id, block.data()).code != heif_error_Ok) return {};
  // The block starts with where its TIFF structure starts, past a 4-byte count.
  const quint32 offset = qFromBigEndian<quint32>(block.constData());
  if (offset > size - 4) return {};
  return block.mid(4 + qsizetype(offset));
}

QByteArray HeifFile::xmpPacket() const {
  if (!m_primary) return {};
  const int count = heif_image_handle_get_number_of_metadata_blocks(m_primary, "mime");
  if (count <= 0) return {};
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  heif_image_handle_get_list_of_metadata_block_IDs(m_primary, "mime", ids.data(), count);
  for (const heif_item_id id : ids) {
    const char *type = heif_image_handle_get_metadata_content_type(m_primary, id);
    // Items of type mime can hold other things than XMP, so the content type decides.
    if (!type || strcmp(type, "application/rdf+xml") != 0) continue;
    const size_t size = heif_image_handle_get_metadata_size(m_primary, id);
    // The first XMP item settles it: if its size is refused, later ones are not tried.
    if (size == 0 || size > (16u << 20)) return {};
    QByteArray packet(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(m_primary, id, packet.data()).code != heif_error_Ok) return {};
    return packet;
  }
  return {};
}

PictureFacts HeifFile::decode(QSize box, std::unique_ptr<platform::SharedBlock> &block) const {
  PictureFacts p;
  if (!m_primary) {
    p.cause = ReadCause::NotAPicture;
    return p;
  }
  const int naturalWidth = heif_image_handle_get_width(m_primary);
  const int naturalHeight = heif_image_handle_get_height(m_primary);
  // Multiplied in 64 bits, and tested before libheif is asked to decode the pixels.
  if (naturalWidth <= 0 || naturalHeight <= 0 || qint64(naturalWidth) * naturalHeight > MaxPixels) {
    p.cause = ReadCause::NotAPicture;
    return p;
  }
  HandleHolder thumbnail{ThumbnailFor(m_primary, box)};
  ImageHolder decoded;
  if (const heif_error e = heif_decode_image(thumbnail.handle ? thumbnail.handle : m_primary, &decoded.image,
                                             heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
      e.code != heif_error_Ok)
    return Failed(e);
  int fromStride = 0;
  const uchar *from = heif_image_get_plane_readonly(decoded.image, heif_channel_interleaved, &fromStride);
  // Asked of the decoded image, since a thumbnail may differ from the natural size taken above.
  const int width = heif_image_get_width(decoded.image, heif_channel_interleaved);
  const int height = heif_image_get_height(decoded.image, heif_channel_interleaved);
  if (!from || width <= 0 || height <= 0) {
    p.cause = ReadCause::NotAPicture;
    return p;
  }
  // The smaller ratio keeps both sides covering the box: 4000 × 3000 for a box of 1000 × 1000
  // gives min(4, 3) = 3, so 1333 × 1000. A picture smaller than the box gives 0, raised to 1.
  const int factor =
      box.isEmpty() ? 1 : qMax(1, qMin(width / qMax(1, box.width()), height / qMax(1, box.height())));
  const int outWidth = width / factor, outHeight = height / factor;
  platform::FileResult made;
  block = platform::SharedBlock::create(qint64(outWidth) * 4 * outHeight, made);
  if (!block) {
    p.cause = ReadCause::OutOfMemory;
    p.systemCode = made.systemCode;
    return p;
  }
  // Copied row by row, since libheif's rows may be padded while the block's are packed.
  if (factor == 1) {
    for (int y = 0; y < height; ++y)
      memcpy(block->writable() + qint64(y) * width * 4, from + qint64(y) * fromStride, size_t(width) * 4);
  } else {
    Shrink(from, fromStride, factor, block->writable(), outWidth, outHeight);
  }
  block->seal();
  p.status = ReadStatus::Read;
  p.layout = PixelLayout::Rgba8888;
  p.width = outWidth;
  p.height = outHeight;
  p.stride = outWidth * 4;
  p.naturalWidth = naturalWidth;
  p.naturalHeight = naturalHeight;
  // ReaderServer::Run compares this with the block's size and answers Garbled where they differ.
  p.bytes = quint64(block->size());
  return p;
}

}  // namespace rb::reader
