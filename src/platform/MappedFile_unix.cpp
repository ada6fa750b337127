/*
 * Maps the start of a regular file, found by name under a folder descriptor, for reading. open()
 * fills a new Impl and stores it only once every step has worked, so after a failure the accessors
 * give null and zero.
 */
#include "MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace rb::platform {

struct MappedFile::Impl {
  void *map = nullptr;
  qint64 mapped = 0, fileSize = 0;

  // The length must stay the one given to mmap, so mapped is not changed while map is set.
  ~Impl() {
    if (map) ::munmap(map, size_t(mapped));
  }
};

MappedFile::MappedFile() = default;
MappedFile::~MappedFile() = default;

FileResult MappedFile::open(qintptr folder, const QByteArray & /*folderPath*/, const QByteArray &name,
                            qint64 maxBytes) {
  d.reset();
  if (name.isEmpty() || name.contains('/') || folder < 0) return FileResult::fromErrno(EINVAL);
  // Not blocking: a pipe under a picture's name must not hold the reader.
  const int fd = ::openat(int(folder), name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return FileResult::fromErrno(errno);
  struct stat st;
  // Asked of the open descriptor rather than the name, so the file checked is the file mapped.
  const int err = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
  if (err != 0) {
    ::close(fd);
    return FileResult::fromErrno(err);
  }
  auto impl = std::make_unique<Impl>();
  impl->fileSize = qint64(st.st_size);
  impl->mapped = qMin(impl->fileSize, maxBytes);
  // mmap refuses a length of zero, so an empty file leaves map null.
  if (impl->mapped > 0) {
    void *map = ::mmap(nullptr, size_t(impl->mapped), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      const int err = errno;
      ::close(fd);
      return FileResult::fromErrno(err);
    }
    // The mapping outlives the descriptor, which can be closed right after.
    impl->map = map;
  }
  ::close(fd);
  d = std::move(impl);
  return FileResult::success();
}

const uchar *MappedFile::data() const { return d ? static_cast<const uchar *>(d->map) : nullptr; }
qint64 MappedFile::size() const { return d ? d->mapped : 0; }
qint64 MappedFile::fileSize() const { return d ? d->fileSize : 0; }

}  // namespace rb::platform
