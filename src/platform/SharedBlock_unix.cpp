/*
 * Keeps a block in an anonymous memory file and maps it into the process. The writing side creates
 * it, fills it through the writable pointer, seals it and only then hands over its descriptor. The
 * receiving side adopts that descriptor, checks the seals and size, and maps it for reading. A
 * step that fails on the way to a new block just returns null, as the destructor of the half-built
 * block releases what it already holds.
 */
#include "SharedBlock.h"

#include "ReaderFrames.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace rb::platform {

struct SharedBlock::Impl {
  int fd = -1;
  uchar *map = nullptr;
  qint64 size = 0;
  bool writable = false;

  // Unmapping needs the mapped length, so `size` is set together with `map` and must not change
  // while the mapping stands.
  ~Impl() {
    if (map) ::munmap(map, size_t(size));
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// What a received block must be sealed against before the window maps it.
constexpr int NeededSeals = F_SEAL_SHRINK | F_SEAL_WRITE;

}  // namespace

SharedBlock::SharedBlock() : d(std::make_unique<Impl>()) {}
SharedBlock::~SharedBlock() = default;

std::unique_ptr<SharedBlock> SharedBlock::create(qint64 bytes, FileResult &result) {
  if (bytes <= 0 || bytes > MaxPictureBlockBytes) {
    result = FileResult::fromErrno(EINVAL);
    return nullptr;
  }
  std::unique_ptr<SharedBlock> block(new SharedBlock);
  Impl &b = *block->d;
  // Without MFD_ALLOW_SEALING the file would refuse every later seal. It starts empty, so
  // ftruncate must give it its size before the mapping is touched.
  b.fd = ::memfd_create("renbanker-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (b.fd < 0 || ::ftruncate(b.fd, bytes) != 0) {
    result = FileResult::fromErrno(errno);
    return nullptr;
  }
  void *map = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, b.fd, 0);
  if (map == MAP_FAILED) {
    result = FileResult::fromErrno(errno);
    return nullptr;
  }
  b.map = static_cast<uchar *>(map);
  b.size = bytes;
  b.writable = true;
  result = FileResult::success();
  return block;
}

std::unique_ptr<SharedBlock> SharedBlock::adopt(qintptr handle, FileResult &result) {
  std::unique_ptr<SharedBlock> block(new SharedBlock);
  Impl &b = *block->d;
  // Owned from here on, so a refused descriptor is closed too.
  b.fd = int(handle);
  struct stat st;
  // Seals cannot be taken off again, so once the shrink seal is seen, the size read after it
  // cannot fall.
  const int seals = ::fcntl(b.fd, F_GET_SEALS);
  if (seals < 0 || ::fstat(b.fd, &st) != 0) {
    result = FileResult::fromErrno(errno);
    return nullptr;
  }
  if ((seals & NeededSeals) != NeededSeals || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      st.st_size > MaxPictureBlockBytes) {
    result = FileResult::fromErrno(EPERM);
    return nullptr;
  }
  void *map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, b.fd, 0);
  if (map == MAP_FAILED) {
    result = FileResult::fromErrno(errno);
    return nullptr;
  }
  b.map = static_cast<uchar *>(map);
  b.size = st.st_size;
  // The mapping stays valid without the descriptor.
  ::close(b.fd);
  // Keeps the destructor from closing a number that may by then belong to another file.
  b.fd = -1;
  result = FileResult::success();
  return block;
}

std::unique_ptr<SharedBlock> SharedBlock::fromBytes(QByteArray bytes) {
  FileResult result;
  // Empty input gives null, since create refuses a size of 0.
  std::unique_ptr<SharedBlock> block = create(bytes.size(), result);
  if (!block) return nullptr;
  memcpy(block->writable(), bytes.constData(), size_t(bytes.size()));
  block->seal();
  return block;
}

uchar *SharedBlock::writable() { return d->writable ? d->map : nullptr; }
const uchar *SharedBlock::data() const { return d->map; }
qint64 SharedBlock::size() const { return d->size; }
qintptr SharedBlock::nativeHandle() const { return d->fd; }

FileResult SharedBlock::seal() {
  if (!d->writable) return FileResult::success();
  // A writable mapping stops the write seal: it goes first, and a reading one takes it place.
  ::munmap(d->map, size_t(d->size));
  // If a step below fails, the destructor must not unmap the old address again. Pointers taken
  // before sealing are no longer valid.
  d->map = nullptr;
  d->writable = false;
  if (::fcntl(d->fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    return FileResult::fromErrno(errno);
  void *map = ::mmap(nullptr, size_t(d->size), PROT_READ, MAP_SHARED, d->fd, 0);
  if (map == MAP_FAILED) return FileResult::fromErrno(errno);
  d->map = static_cast<uchar *>(map);
  return FileResult::success();
}

}  // namespace rb::platform
