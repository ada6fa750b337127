#include "Trash.h"

#include "FileSystem_unix.h"
#include "MountTable_unix.h"
#include "NativePath.h"
#include "TrashNames.h"
#include "UnixFiles.h"

#include <QList>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>

namespace rb::platform {

using unix_files::UnixFd;

namespace {

// One trash folder with its two subfolders held open.
struct TrashFolder {
  QByteArray root;
  QByteArray topdir;  // empty for the home trash, whose info paths are absolute
  UnixFd files, info;
  long nameMax = NAME_MAX;
};

bool usableFolder(const QByteArray &path, bool mustOwn) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && (!mustOwn || st.st_uid == ::getuid());
}

// A folder made with the rights only its owner has; one already there is fine.
int makeFolder(const QByteArray &path) {
  if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) return 0;
  return errno;
}

int makeFolders(const QByteArray &path) {
  for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
    if (const int err = makeFolder(path.left(slash))) return err;
  return makeFolder(path);
}

// Opens files/ and info/ of a trash folder that is there and is a folder of this user
// (never through a link).
int openTrash(TrashFolder &t) {
  for (const char *sub : {"/files", "/info"})
    if (const int err = makeFolder(t.root + sub)) return err;
  t.files.reset(::open((t.root + "/files").constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!t.files.ok()) return errno;
  t.info.reset(::open((t.root + "/info").constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!t.info.ok()) return errno;
  const long max = ::fpathconf(t.info.get(), _PC_NAME_MAX);
  if (max > 0) t.nameMax = max;
  return 0;
}

// A volume's trash: $topdir/.Trash/$uid when the administrator made .Trash a sticky
// folder (not a link), else $topdir/.Trash-$uid.
int openVolumeTrash(const QByteArray &topdir, TrashFolder &t) {
  const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
  const QByteArray base = topdir == "/" ? QByteArray() : topdir;
  t.topdir = topdir;
  struct stat shared;
  if (::lstat((base + "/.Trash").constData(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
      (shared.st_mode & S_ISVTX)) {
    t.root = base + "/.Trash/" + uid;
    if (makeFolder(t.root) == 0 && usableFolder(t.root, true) && openTrash(t) == 0) return 0;
  }
  t.root = base + "/.Trash-" + uid;
  if (const int err = makeFolder(t.root)) return err;
  if (!usableFolder(t.root, true)) return EPERM;
  return openTrash(t);
}

dev_t deviceOfNearest(QByteArray path) {
  struct stat st;
  while (::stat(path.constData(), &st) != 0) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0) return ::stat("/", &st) == 0 ? st.st_dev : 0;
    path.truncate(slash);
  }
  return st.st_dev;
}

// The mount point holding a folder (given as its real path): the longest mount point in
// the mount table that is the folder or one of its parents.
QByteArray mountPointOf(const QByteArray &real) {
  QByteArray best = "/";
  if (const QList<MountEntry> mounts = readMountTable(); !mounts.isEmpty()) {
    for (const MountEntry &m : mounts) {
      const QByteArray &point = m.mountPoint;
      const bool holds = point == "/" || real == point || real.startsWith(point + '/');
      if (holds && point.size() > best.size()) best = point;
    }
    return best;
  }
  // Without the table: up the folders while the device stays the same.
  struct stat here;
  if (::stat(real.constData(), &here) != 0) return best;
  QByteArray path = real;
  for (;;) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray parent = slash <= 0 ? QByteArray("/") : path.left(slash);
    struct stat up;
    if (path == "/" || ::stat(parent.constData(), &up) != 0 || up.st_dev != here.st_dev) return path;
    path = parent;
  }
}

QByteArray realFolder(const QByteArray &folder) {
  char buf[PATH_MAX];
  return ::realpath(folder.constData(), buf) ? QByteArray(buf) : QByteArray();
}

QByteArray deletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  ::localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

int writeAll(int fd, const QByteArray &data) {
  qsizetype done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += n;
  }
  return 0;
}

struct PutOutcome {
  int err = 0;
  bool inTrash = false;  // the trash folder refused the info file, not the file its move
};

// The info file first, made exclusively under a free name; then the file under the
// same name into files/. A name taken in either place moves on to the next candidate.
PutOutcome putInto(TrashFolder &t, const QByteArray &path, const QByteArray &name,
                   const QByteArray &infoPath) {
  const QByteArray content = trashInfoText(infoPath, deletionDate());
  long limit = t.nameMax - TrashInfoSuffixLength;
  for (int k = 1; k <= MaxTrashCandidates;) {
    const QByteArray candidate = trashCandidate(name, k, limit);
    if (candidate.isEmpty()) return {ENAMETOOLONG, true};
    const QByteArray info = candidate + TrashInfoSuffix;
    UnixFd fd(::openat(t.info.get(), info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.ok()) {
      if (errno == EEXIST) {
        ++k;
        continue;
      }
      if (errno == ENAMETOOLONG && limit > 16) {
        limit -= 16;  // the file system counts its limit in other units than bytes
        continue;
      }
      return {errno, true};
    }
    int err = writeAll(fd.get(), content);
    const int closed = ::close(fd.release());
    if (err == 0 && closed != 0) err = errno;
    if (err) {
      ::unlinkat(t.info.get(), info.constData(), 0);
      return {err, true};
    }
    if (::renameat2(AT_FDCWD, path.constData(), t.files.get(), candidate.constData(), RENAME_NOREPLACE) == 0)
      return {};
    err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP)
      err = renameNoReplaceAt({}, path, t.root + "/files/" + candidate, true).systemCode;
    if (err == 0) return {};
    ::unlinkat(t.info.get(), info.constData(), 0);
    if (err != EEXIST) return {err, false};
    ++k;
  }
  return {EEXIST, true};
}

FileResult resultOf(const PutOutcome &o) {
  FileResult r = FileResult::fromErrno(o.err);
  // A read-only volume allows no delete at all; any other refusal of the trash leaves
  // the permanent delete to the user's choice.
  if (o.inTrash && o.err != EROFS) r.error = FileError::NoTrash;
  return r;
}

}  // namespace

struct Trash::Impl {
  bool homeLooked = false;
  dev_t homeDevice = 0;
  int homeError = -1;  // -1: not opened yet
  TrashFolder home;
  std::map<QByteArray, std::unique_ptr<TrashFolder>> volumes;
  std::map<QByteArray, int> volumeErrors;
  QByteArray lastFolder, lastReal, lastTopdir;  // the folder of the files of a list, looked up once

  int openHome() {
    if (homeError < 0) {
      home.root = homeTrashPath();
      homeError = makeFolders(home.root);
      if (homeError == 0 && !usableFolder(home.root, false)) homeError = ENOTDIR;
      if (homeError == 0) homeError = openTrash(home);
    }
    return homeError;
  }

  TrashFolder *volume(const QByteArray &topdir, int &err) {
    if (auto it = volumes.find(topdir); it != volumes.end()) return it->second.get();
    if (auto it = volumeErrors.find(topdir); it != volumeErrors.end()) {
      err = it->second;
      return nullptr;
    }
    auto t = std::make_unique<TrashFolder>();
    err = openVolumeTrash(topdir, *t);
    if (err) {
      volumeErrors[topdir] = err;
      return nullptr;
    }
    return volumes.emplace(topdir, std::move(t)).first->second.get();
  }
};

Trash::Trash() : d(std::make_unique<Impl>()) {}
Trash::~Trash() = default;

FileResult Trash::put(const QByteArray &path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return FileResult::fromErrno(errno);
  const QByteArray folder = NativePath(path).parent().bytes();
  const QByteArray name = NativePath(path).name();
  if (name.isEmpty() || name == "." || name == "..") return FileResult::fromErrno(EINVAL);

  if (!d->homeLooked) {
    d->homeLooked = true;
    d->homeDevice = deviceOfNearest(homeTrashPath());
  }
  if (st.st_dev == d->homeDevice && d->openHome() == 0) {
    QByteArray absolute = path;
    if (!absolute.startsWith('/')) {
      char cwd[PATH_MAX];
      if (!::getcwd(cwd, sizeof cwd)) return FileResult::fromErrno(errno);
      absolute = NativePath(QByteArray(cwd)).joined(path).bytes();
    }
    // The same device through another mount (a bind mount) cannot rename into the home
    // trash; that mount's own trash serves.
    const PutOutcome o = putInto(d->home, path, name, absolute);
    if (o.err != EXDEV) return resultOf(o);
  }

  if (folder != d->lastFolder) {
    d->lastReal = realFolder(folder);
    if (d->lastReal.isEmpty()) return FileResult::fromErrno(errno);
    d->lastTopdir = mountPointOf(d->lastReal);
    d->lastFolder = folder;
  }
  int err = 0;
  TrashFolder *t = d->volume(d->lastTopdir, err);
  if (!t) return resultOf({err, true});
  // Paths in a volume's trash are relative to the volume, so they hold wherever it is mounted.
  QByteArray relative = d->lastReal.mid(d->lastTopdir == "/" ? 1 : d->lastTopdir.size() + 1);
  relative = relative.isEmpty() ? name : NativePath(relative).joined(name).bytes();
  return resultOf(putInto(*t, path, name, relative));
}

QByteArray homeTrashPath() {
  QByteArray data = qgetenv("XDG_DATA_HOME");
  if (!data.startsWith('/')) {
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
      if (const passwd *pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    data = home + "/.local/share";
  }
  while (data.size() > 1 && data.endsWith('/')) data.chop(1);
  return data + "/Trash";
}

}  // namespace rb::platform
