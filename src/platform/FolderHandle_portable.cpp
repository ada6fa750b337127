// The folder handle through Qt alone, for systems without an OS-specific file of their
// own. Qt holds no folder open, so this stand-in holds the path and, before every call,
// looks again that the path still leads to the folder it opened (by its time of birth
// where the system keeps one; elsewhere only that a folder is there).
#include "FolderHandle.h"

#include "ClaimRecord.h"
#include "NativePath.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <optional>

namespace rb::platform {

struct FolderHandle::Impl {
  QDateTime born;
  mutable std::optional<NameRules> rules;

  QString path;  // the folder's, to join names to

  QString full(const QByteArray &name) const { return NativePath::fromText(path).joined(name).text(); }
};

namespace {

VolumeKind kindOf(const QByteArray &type) {
  const QByteArray t = type.toLower();
  if (t == "vfat" || t == "msdos" || t == "fat" || t == "fat12" || t == "fat16" || t == "fat32" ||
      t == "fuse.fusefat")
    return VolumeKind::Fat;
  if (t == "exfat" || t == "fuse.exfat") return VolumeKind::ExFat;
  return VolumeKind::Other;
}

// A FUSE block volume does not say what it is; its boot sector does.
VolumeKind kindFromBootSector(const QByteArray &device) {
  QFile f(QString::fromLocal8Bit(device));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return VolumeKind::Other;
  return volumeKindOfBootSector(f.read(512));
}

QString caseTurned(const QString &name) {
  QString turned = name;
  for (QChar &c : turned) c = c.isUpper() ? c.toLower() : c.toUpper();
  return turned;
}

// Whether an entry of the folder is found under its name with the case of every letter
// turned, while no entry of that spelling is listed.
bool foldsCase(const QString &folder) {
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (int looked = 0; looked < 16 && it.hasNext(); ++looked) {
    const QString name = QFileInfo(it.next()).fileName();
    const QString turned = caseTurned(name);
    if (turned == name) continue;
    return QFileInfo::exists(NativePath::fromText(folder).joined(encodePath(turned)).text()) &&
           !QDir(folder).entryList().contains(turned);
  }
  return false;
}

}  // namespace

FolderHandle::FolderHandle() = default;
FolderHandle::~FolderHandle() = default;
FolderHandle::FolderHandle(FolderHandle &&other) noexcept = default;
FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept = default;

// The longest path any system the program runs on takes (Windows' long paths).
int maxPathBytes() { return 32767; }

FileResult FolderHandle::open(const QString &folder) {
  close();
  if (folder.isEmpty()) return FileResult::fromErrno(ENOENT);
  if (encodePath(folder).size() >= maxPathBytes()) return FileResult::fromErrno(ENAMETOOLONG);
  const QFileInfo info(folder);
  if (!info.exists()) return FileResult::fromErrno(ENOENT);
  if (!info.isDir()) return FileResult::fromErrno(ENOTDIR);
  d = std::make_unique<Impl>();
  m_path = folder;
  d->path = folder;
  d->born = info.birthTime();
  return FileResult::success();
}

void FolderHandle::close() {
  d.reset();
  m_path.clear();
}

FolderIdentity FolderHandle::identity() const {
  return d ? FolderIdentity{0, quint64(d->born.toMSecsSinceEpoch())} : FolderIdentity{};
}

// Qt holds no folder open: there is nothing of it to hand over.
qintptr FolderHandle::nativeHandle() const { return -1; }

FolderState FolderHandle::state() const {
  if (!d) return FolderState::Gone;
  const QFileInfo info(m_path);
  if (!info.exists() || !info.isDir()) return FolderState::Gone;
  return info.birthTime() == d->born ? FolderState::Same : FolderState::Replaced;
}

FileResult FolderHandle::renameNoReplace(const QByteArray &from, const QByteArray &to) const {
  if (state() != FolderState::Same) return FileResult::fromErrno(ENOENT);
  // Some FAT drivers drop a file whose rename they refuse for its new name (fusefat, with
  // a name that is not ASCII): the name is tried by creating it first.
  const QString target = d->full(to);
  if (nameRules().kind != VolumeKind::Other && !isCaseOnlyChange(decodeName(from), decodeName(to)) &&
      !QFileInfo(target).isSymLink()) {
    const ClaimRecord::Claim record(encodePath(target));
    QFile probe(target);
    if (!probe.open(QIODevice::NewOnly))
      return FileResult::fromErrno(QFileInfo::exists(target) ? EEXIST : EINVAL);
    probe.close();
    probe.remove();
  }
  return platform::renameNoReplace(d->full(from), target);
}

FileResult FolderHandle::stat(const QByteArray &name, EntryFacts &out, bool followLinks) const {
  if (state() != FolderState::Same) return FileResult::fromErrno(ENOENT);
  const QFileInfo info(d->full(name));
  const bool link = info.isSymLink();
  if (!info.exists() && !link) return FileResult::fromErrno(ENOENT);
  out = {};
  if (link && !followLinks) {
    out.isLink = true;
    return FileResult::success();
  }
  out.isFile = info.isFile();
  out.isFolder = info.isDir();
  out.size = info.size();
  out.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
  return FileResult::success();
}

FileResult FolderHandle::readNames(std::vector<NamedEntry> &out) const {
  out.clear();
  if (state() != FolderState::Same) return FileResult::fromErrno(ENOENT);
  QDirIterator it(m_path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    out.push_back({encodePath(info.fileName()), info.isDir() && !info.isSymLink()});
  }
  return FileResult::success();
}

FileResult FolderHandle::removeIfEmpty(const QByteArray &name) const {
  EntryFacts facts;
  if (const FileResult r = stat(name, facts); !r.ok()) return r;
  if (!facts.isFile || facts.size != 0) return FileResult::fromErrno(ENOTEMPTY);
  if (!QFile::remove(d->full(name))) return FileResult::fromErrno(EACCES);
  return FileResult::success();
}

NameRules FolderHandle::nameRules() const {
  if (!d) return {};
  if (d->rules) return *d->rules;
  const QStorageInfo volume(m_path);
  VolumeKind kind = kindOf(volume.fileSystemType());
  if (kind == VolumeKind::Other && volume.fileSystemType() == "fuseblk")
    kind = kindFromBootSector(volume.device());
  NameRules rules = kind != VolumeKind::Other ? fatFamilyRules(kind) : NameRules();
  if (kind == VolumeKind::Other) rules.caseInsensitive = foldsCase(m_path);
  d->rules = rules;
  return rules;
}

// Qt tells no file numbers (EntryFacts::inode stays 0).
bool FolderHandle::keepsFileNumbers() const { return false; }

FileResult FolderHandle::readHead(const QByteArray &name, qsizetype bytes, QByteArray &out) const {
  out.clear();
  if (state() != FolderState::Same) return FileResult::fromErrno(ENOENT);
  QFile f(d->full(name));
  if (!QFileInfo(f.fileName()).isFile())
    return FileResult::fromErrno(QFileInfo::exists(f.fileName()) ? EINVAL : ENOENT);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return FileResult::fromErrno(EACCES);
  out = f.read(bytes);
  return FileResult::success();
}

// Qt offers no flush of a folder; the OS's own layer does it.
FileResult FolderHandle::flush() const { return d ? FileResult::success() : FileResult::fromErrno(EBADF); }

}  // namespace rb::platform
