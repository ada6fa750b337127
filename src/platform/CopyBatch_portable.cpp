// The batch through Qt alone: each copy is complete, flushed and named as it is added
// (Qt Core offers no file without a name), and reported at the next flush.
#include "CopyBatch.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace rb::platform {

struct CopyBatch::Impl {
  TransferProgress *progress = nullptr;
  std::vector<Done> done;
  qint64 bytes = 0;
};

CopyBatch::CopyBatch(TransferProgress *progress) : d(std::make_unique<Impl>()) { d->progress = progress; }
CopyBatch::~CopyBatch() = default;

bool CopyBatch::full() const { return d->done.size() >= size_t(MaxFiles) || d->bytes >= MaxBytes; }
bool CopyBatch::empty() const { return d->done.empty(); }
bool CopyBatch::roomFor(qint64 bytes) const {
  return d->done.size() < size_t(MaxFiles) && d->bytes + bytes <= MaxBytes;
}

FileResult CopyBatch::add(const QByteArray &source, const QByteArray &target, WhenTaken whenTaken, int tag,
                          bool removeSource) {
  const QString src = decodeName(source);
  const QFileInfo before(src);
  if (removeSource) {
    // Qt reads a link only as the path it leads to, so it cannot make the same link anew.
    if (before.isSymLink()) return FileResult::fromErrno(EXDEV);
    if (!QFileInfo(before.absolutePath()).isWritable()) return FileResult::fromErrno(EACCES);
  }
  const QDateTime modified = before.lastModified();
  const qint64 size = before.size();
  const FileResult copied = copyFile(source, target, whenTaken, d->progress);
  if (!copied.ok()) return copied;
  Done r{tag, copied, true};
  if (removeSource) {
    const QFileInfo now(src);
    if (now.lastModified() != modified || now.size() != size) {
      r.result.error = FileError::SourceChanged;
    } else if (QFile file(src); !file.remove()) {
      r.result.error = FileError::Other;
      r.result.systemMessage = file.errorString();
    }
  }
  d->done.push_back(r);
  d->bytes += size;
  return FileResult::success();
}

std::vector<CopyBatch::Done> CopyBatch::flush() {
  std::vector<Done> done;
  done.swap(d->done);
  d->bytes = 0;
  return done;
}

}  // namespace rb::platform
