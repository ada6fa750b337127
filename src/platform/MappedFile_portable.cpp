// Qt maps files too; without a folder descriptor the name is joined to the folder's path
// (ReaderFolder looks that the path still leads to the folder before the request goes).
#include "MappedFile.h"

#include "NativePath.h"

#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace rb::platform {

struct MappedFile::Impl {
  QFile file;
  uchar *map = nullptr;
  qint64 mapped = 0, fileSize = 0;
};

MappedFile::MappedFile() = default;
MappedFile::~MappedFile() = default;

FileResult MappedFile::open(qintptr /*folder*/, const QByteArray &folderPath, const QByteArray &name,
                            qint64 maxBytes) {
  d.reset();
  if (name.isEmpty() || name.contains('/') || folderPath.isEmpty()) return FileResult::fromErrno(EINVAL);
  const QString path = NativePath(folderPath).joined(name).text();
  const QFileInfo info(path);
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  if (!info.isFile()) return FileResult::fromErrno(EINVAL);
  auto impl = std::make_unique<Impl>();
  impl->file.setFileName(path);
  if (!impl->file.open(QIODevice::ReadOnly)) return FileResult::fromErrno(EACCES);
  impl->fileSize = impl->file.size();
  impl->mapped = qMin(impl->fileSize, maxBytes);
  if (impl->mapped > 0) {
    impl->map = impl->file.map(0, impl->mapped);
    if (!impl->map) return FileResult::fromErrno(ENOMEM);
  }
  d = std::move(impl);
  return FileResult::success();
}

const uchar *MappedFile::data() const { return d ? d->map : nullptr; }
qint64 MappedFile::size() const { return d ? d->mapped : 0; }
qint64 MappedFile::fileSize() const { return d ? d->fileSize : 0; }

}  // namespace rb::platform
