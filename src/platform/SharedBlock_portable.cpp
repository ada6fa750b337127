// Without memory files to hand over, a block is its bytes, carried behind the answer
// down the reader's pipe: one copy more than the Unix layer, the same answer.
#include "SharedBlock.h"

#include "ReaderFrames.h"

#include <cerrno>

namespace rb::platform {

struct SharedBlock::Impl {
  QByteArray bytes;
  bool writable = false;
};

SharedBlock::SharedBlock() : d(std::make_unique<Impl>()) {}
SharedBlock::~SharedBlock() = default;

std::unique_ptr<SharedBlock> SharedBlock::create(qint64 bytes, FileResult &result) {
  if (bytes <= 0 || bytes > MaxPictureBlockBytes) {
    result = FileResult::fromErrno(EINVAL);
    return nullptr;
  }
  std::unique_ptr<SharedBlock> block(new SharedBlock);
  block->d->bytes.resize(bytes);
  block->d->writable = true;
  result = FileResult::success();
  return block;
}

std::unique_ptr<SharedBlock> SharedBlock::adopt(qintptr /*handle*/, FileResult &result) {
  result = FileResult::fromErrno(EINVAL);
  return nullptr;
}

std::unique_ptr<SharedBlock> SharedBlock::fromBytes(QByteArray bytes) {
  std::unique_ptr<SharedBlock> block(new SharedBlock);
  block->d->bytes = std::move(bytes);
  return block;
}

uchar *SharedBlock::writable() { return d->writable ? reinterpret_cast<uchar *>(d->bytes.data()) : nullptr; }
const uchar *SharedBlock::data() const { return reinterpret_cast<const uchar *>(d->bytes.constData()); }
qint64 SharedBlock::size() const { return d->bytes.size(); }
qintptr SharedBlock::nativeHandle() const { return -1; }

FileResult SharedBlock::seal() {
  d->writable = false;
  return FileResult::success();
}

}  // namespace rb::platform
