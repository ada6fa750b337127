// The record of claimed names, the same for every platform layer: a file of the user's
// own, written a line at a time, and looked at through the layer's folder handle so the
// claimed names are reached by their native bytes.
#include "ClaimRecord.h"

#include "FolderHandle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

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
  QFile file;
  int open = 0;  // claims not yet crossed out
};

Record &record() {
  static Record r;
  return r;
}

QString recordPath() {
  const QString dir =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/renbanker");
  QDir().mkpath(dir);
  return dir + QStringLiteral("/pending-claims");
}

qint64 nowNs() { return QDateTime::currentMSecsSinceEpoch() * 1'000'000LL; }

// One write per line, unbuffered: a kill right after it leaves the line on the disk. A
// short write leaves a line the sweep does not understand, and so a claim it leaves.
void writeLine(QFile &file, const QByteArray &line) { file.write(line + '\n'); }

}  // namespace

ClaimRecord::Claim::Claim(const QByteArray &fullName) : m_name(fullName.toHex()) {
  Record &r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (!r.file.isOpen()) {
    r.file.setFileName(recordPath());
    if (!r.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
  }
  writeLine(r.file, "claim " + QByteArray::number(nowNs()) + ' ' + m_name);
  ++r.open;
  m_recorded = true;
}

ClaimRecord::Claim::~Claim() {
  Record &r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (!m_recorded) return;
  // With no claim open the record has nothing to say: it is emptied rather than grown.
  if (--r.open == 0)
    r.file.resize(0);
  else
    writeLine(r.file, "done " + m_name);
}

QList<QByteArray> ClaimRecord::removeLeft() {
  Record &r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (r.open > 0) return {};  // this process has claims under way
  QFile file(recordPath());
  if (!file.exists() || !file.open(QIODevice::ReadWrite)) return {};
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
    const qsizetype slash = name.lastIndexOf('/');
    FolderHandle folder;
    if (slash < 0 || !folder.open(decodeName(slash == 0 ? QByteArray("/") : name.left(slash))).ok()) continue;
    const QByteArray bare = name.mid(slash + 1);
    EntryFacts facts;
    if (!folder.stat(bare, facts).ok() || !facts.isFile || facts.size != 0) continue;
    if (facts.modifiedNs < at + EarliestNs || facts.modifiedNs > at + LatestNs) continue;
    if (folder.removeIfEmpty(bare).ok()) removed.push_back(name);
  }
  file.resize(0);
  return removed;
}

}  // namespace rb::platform
