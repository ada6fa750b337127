// The record of claimed names, the same for every platform layer: a file of the user's
// own, written a line at a time, and looked at through the layer's folder handle so the
// claimed names are reached by their native bytes.
#include "ClaimRecord.h"

#include "FolderHandle.h"
#include "NativePath.h"
#include "StateFiles.h"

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
  // Recursive: putting a file back at the start may claim its name on the way.
  std::recursive_mutex lock;
  QFile file;
  int open = 0;  // claims and asides not yet crossed out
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

// One write per line, unbuffered: a kill right after it leaves the line on the disk; a
// line that guards a step is flushed to the disk as well, so a power loss does not lose
// it. A short write leaves a line the sweep does not understand, and so a claim it leaves.
void writeLine(QFile &file, const QByteArray &line, bool guards) {
  file.write(line + '\n');
  if (guards) flushToDisk(file);
}

// Writes the line that guards a step, opening the record first; false when it cannot be
// written (the step is taken all the same, unguarded, as a rename without a record).
bool recordStep(Record &r, const QByteArray &line) {
  if (!r.file.isOpen()) {
    r.file.setFileName(recordPath());
    if (!r.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
  }
  writeLine(r.file, line, true);
  ++r.open;
  return true;
}

// Crosses a step out ("done" a claim, "back" an aside: the aside name is claimed on the
// way too); with none open the record has nothing to say: it is emptied rather than grown.
void crossOut(Record &r, const QByteArray &word, const QByteArray &name) {
  if (--r.open == 0)
    r.file.resize(0);
  else
    writeLine(r.file, word + ' ' + name, false);
}

struct Left {
  std::map<QByteArray, qint64> claims;      // name -> when it was claimed
  std::map<QByteArray, QByteArray> asides;  // aside name -> the file's own name
};

Left readLeft(const QByteArray &text) {
  Left left;
  for (const QByteArray &line : text.split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    bool ok = false;
    if (parts.size() == 3 && parts[0] == "claim") {
      const qint64 at = parts[1].toLongLong(&ok);
      if (ok) left.claims[QByteArray::fromHex(parts[2])] = at;
    } else if (parts.size() == 3 && parts[0] == "aside") {
      left.asides[QByteArray::fromHex(parts[1])] = QByteArray::fromHex(parts[2]);
    } else if (parts.size() == 2 && parts[0] == "done") {
      left.claims.erase(QByteArray::fromHex(parts[1]));
    } else if (parts.size() == 2 && parts[0] == "back") {
      left.asides.erase(QByteArray::fromHex(parts[1]));
    }
  }
  return left;
}

struct InFolder {
  FolderHandle folder;
  QByteArray bare;
};

bool openFolderOf(const QByteArray &name, InFolder &at) {
  const NativePath path(name);
  if (!name.contains('/') || !at.folder.open(path.parent().text()).ok()) return false;
  at.bare = path.name();
  return true;
}

}  // namespace

ClaimRecord::Claim::Claim(const QByteArray &fullName) : m_name(fullName.toHex()) {
  Record &r = record();
  const std::lock_guard<std::recursive_mutex> hold(r.lock);
  m_recorded = recordStep(r, "claim " + QByteArray::number(nowNs()) + ' ' + m_name);
}

ClaimRecord::Claim::~Claim() {
  Record &r = record();
  const std::lock_guard<std::recursive_mutex> hold(r.lock);
  if (m_recorded) crossOut(r, "done", m_name);
}

ClaimRecord::Aside::Aside(const QByteArray &fullName, const QByteArray &asideName)
    : m_aside(asideName.toHex()) {
  Record &r = record();
  const std::lock_guard<std::recursive_mutex> hold(r.lock);
  m_recorded = recordStep(r, "aside " + m_aside + ' ' + fullName.toHex());
}

ClaimRecord::Aside::~Aside() {
  Record &r = record();
  const std::lock_guard<std::recursive_mutex> hold(r.lock);
  if (m_recorded) crossOut(r, "back", m_aside);
}

QList<QByteArray> ClaimRecord::removeLeft() {
  Record &r = record();
  const std::lock_guard<std::recursive_mutex> hold(r.lock);
  if (r.open > 0) return {};  // this process has claims under way
  QFile file(recordPath());
  if (!file.exists() || !file.open(QIODevice::ReadWrite)) return {};
  const Left left = readLeft(file.readAll());
  // The record stays open while the sweep mends, so a claim that a put-back makes on the
  // way does not empty it before the end.
  ++r.open;
  QList<QByteArray> mended;
  // The empty claims go first.
  for (const auto &[name, at] : left.claims) {
    InFolder in;
    if (!openFolderOf(name, in)) continue;
    EntryFacts facts;
    if (!in.folder.stat(in.bare, facts).ok() || !facts.isFile || facts.size != 0) continue;
    if (facts.modifiedNs < at + EarliestNs || facts.modifiedNs > at + LatestNs) continue;
    if (in.folder.removeIfEmpty(in.bare).ok()) mended.push_back(name);
  }
  // Then each file left aside goes back under its own name: on a volume that ignores
  // case, an empty claim of the file's new spelling (the second step, cut short) holds
  // that name until the claims are gone.
  for (const auto &[aside, own] : left.asides) {
    InFolder at, back;
    if (!openFolderOf(aside, at) || !openFolderOf(own, back)) continue;
    EntryFacts facts;
    if (!at.folder.stat(at.bare, facts).ok() || !facts.isFile) continue;
    if (at.folder.renameNoReplace(at.bare, back.bare).ok()) mended.push_back(own);
  }
  --r.open;
  file.resize(0);
  if (r.open == 0 && r.file.isOpen()) r.file.resize(0);
  return mended;
}

}  // namespace rb::platform
