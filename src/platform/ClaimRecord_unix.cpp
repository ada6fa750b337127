#include "ClaimRecord_unix.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <map>
#include <mutex>

namespace rb::platform {

namespace {

// A claim's file is made just after its line is written; FAT keeps times to 2 seconds,
// rounded down.
constexpr qint64 EarliestNs = -3'000'000'000LL;
constexpr qint64 LatestNs = 10'000'000'000LL;

struct Record {
  std::mutex lock;
  int fd = -1;
  int open = 0;  // claims not yet crossed out
};

Record &record() {
  static Record r;
  return r;
}

QByteArray recordPath() {
  const QString dir =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/renbanker");
  QDir().mkpath(dir);
  return QFile::encodeName(dir + QStringLiteral("/pending-claims"));
}

qint64 nowNs() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return qint64(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

void writeLine(int fd, const QByteArray &line) {
  const QByteArray l = line + '\n';
  // A short write leaves a line the sweep does not understand, and so a claim it leaves.
  [[maybe_unused]] const ssize_t n = ::write(fd, l.constData(), size_t(l.size()));
}

}  // namespace

ClaimRecord::Claim::Claim(const QByteArray &fullName) : m_name(fullName.toHex()) {
  Record &r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (r.fd < 0) r.fd = ::open(recordPath().constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (r.fd < 0) return;
  writeLine(r.fd, "claim " + QByteArray::number(nowNs()) + ' ' + m_name);
  ++r.open;
  m_recorded = true;
}

ClaimRecord::Claim::~Claim() {
  Record &r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (!m_recorded) return;
  // With no claim open the record has nothing to say: it is emptied rather than grown.
  if (--r.open == 0) [[maybe_unused]]
    const int rc = ::ftruncate(r.fd, 0);
  else
    writeLine(r.fd, "done " + m_name);
}

QList<QByteArray> ClaimRecord::removeLeft() {
  Record &r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (r.open > 0) return {};  // this process has claims under way
  QFile file(QFile::decodeName(recordPath()));
  if (!file.open(QIODevice::ReadWrite)) return {};
  std::map<QByteArray, qint64> open;  // name -> when it was claimed
  for (const QByteArray &line : file.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    bool ok = false;
    if (parts.size() == 3 && parts[0] == "claim") {
      const qint64 at = parts[1].toLongLong(&ok);
      if (ok) open[QByteArray::fromHex(parts[2])] = at;
    } else if (parts.size() == 2 && parts[0] == "done") {
      open.erase(QByteArray::fromHex(parts[1]));
    }
  }
  QList<QByteArray> removed;
  for (const auto &[name, at] : open) {
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) continue;
    const qint64 made = qint64(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    if (made < at + EarliestNs || made > at + LatestNs) continue;
    if (::unlink(name.constData()) == 0) removed.push_back(name);
  }
  file.resize(0);
  return removed;
}

}  // namespace rb::platform
