#include "FolderSnapshot.h"

#include "Failure.h"
#include "Prefetch.h"
#include "platform/NativePath.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <list>

namespace rb {

namespace {

struct Kept {
  quint64 generation = 0;
  bool valid = false;
  bool dropScheduled = false;
  QString folder;
  platform::FolderStamp stamp;
  platform::FolderEntries entries;
};

Kept &kept() {
  static Kept k;
  return k;
}

struct Early {
  QString folder;
  platform::FolderStamp stamp;
  bool stamped = false;
  qint64 startedNs = 0;
  platform::FileResult result;
  platform::FolderEntries entries;
};

struct EarlyReading {
  EarlyReading(const QString &folder, std::function<Early()> work)
      : folder(folder), reading(std::move(work)) {}
  QString folder;
  rb::Prefetch<Early> reading;
};

// Readings started by Prefetch and not taken yet.
std::list<EarlyReading> &earlyReadings() {
  static std::list<EarlyReading> readings;
  return readings;
}

// A folder's times come from a coarse clock (FAT keeps two seconds), so a change made
// soon after another can leave them as they were. A reading is trusted only when the
// folder's last change was well before it began; a folder changed just before start-up
// is read again.
bool settledBefore(const platform::FolderStamp &stamp, qint64 startedNs) {
  constexpr qint64 clockGrainNs = 3'000'000'000;
  return std::max(stamp.modifiedNs, stamp.changedNs) + clockGrainNs <= startedNs;
}

// The prefetched reading of the folder, while nothing has changed in it since.
bool takeEarly(const QString &folder, const platform::FolderStamp &now, bool stamped, Kept &k) {
  std::list<EarlyReading> &early = earlyReadings();
  for (auto it = early.begin(); it != early.end(); ++it) {
    if (it->folder != folder) continue;
    std::optional<Early> e = it->reading.take();
    early.erase(it);
    if (!e || !stamped || !e->stamped || !(e->stamp == now) || !e->result.ok() ||
        !settledBefore(e->stamp, e->startedNs))
      return false;
    k.entries = std::move(e->entries);
    return true;
  }
  return false;
}

void dropAtNextTurn() {
  Kept &k = kept();
  if (k.dropScheduled || !QCoreApplication::instance()) return;
  k.dropScheduled = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    Kept &k = kept();
    k.valid = false;
    k.dropScheduled = false;
    k.entries = {};
    ++k.generation;
  });
}

}  // namespace

platform::FileResult FolderSnapshot::Read(const QString &folder, bool fresh,
                                          const platform::FolderEntries *&entries) {
  Kept &k = kept();
  platform::FolderStamp stamp;
  const bool stamped = platform::folderStamp(folder, stamp).ok();
  if (!fresh && k.valid && stamped && k.folder == folder && k.stamp == stamp &&
      QCoreApplication::instance()) {
    entries = &k.entries;
    return platform::FileResult::success();
  }
  k.valid = false;
  ++k.generation;
  const platform::FileResult r = !fresh && takeEarly(folder, stamp, stamped, k)
                                     ? platform::FileResult::success()
                                     : platform::readFolder(folder, k.entries);
  if (!r.ok()) {
    k.entries = {};
    return r;
  }
  k.folder = folder;
  k.stamp = stamp;
  k.valid = stamped;
  if (k.valid) dropAtNextTurn();
  entries = &k.entries;
  return r;
}

quint64 FolderSnapshot::Generation() { return kept().generation; }

QString FolderSnapshot::UnexaminedText(const QString &folder, const platform::FolderEntries &entries) {
  static QSet<QByteArray> told;  // each entry's full native name
  QStringList lines;
  for (const auto &e : entries.unexamined) {
    const QByteArray key = platform::NativePath::fromText(folder).joined(e.name).bytes();
    if (told.contains(key)) continue;
    told.insert(key);
    lines << QStringLiteral("「%1」：%2").arg(platform::decodeName(e.name), Failure::causeText(e.cause));
  }
  if (lines.isEmpty()) return QString();
  return QStringLiteral("フォルダー「%1」の次の項目は調べられないため、一覧に表示しません。\n%2")
      .arg(folder, lines.join(QLatin1Char('\n')));
}

void FolderSnapshot::Prefetch(const QString &folder) {
  if (folder.isEmpty() || !QCoreApplication::instance()) return;
  // A reading nobody took is waited for as the application object goes, while the Qt
  // it uses is still there.
  static const bool joinedAtEnd = [] {
    qAddPostRoutine([] { earlyReadings().clear(); });
    return true;
  }();
  Q_UNUSED(joinedAtEnd);
  for (const EarlyReading &e : earlyReadings())
    if (e.folder == folder) return;
  earlyReadings().emplace_back(folder, [folder] {
    Early e;
    e.folder = folder;
    e.startedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // The stamp first: a change during the reading shows as a later stamp.
    e.stamped = platform::folderStamp(folder, e.stamp).ok();
    e.result = platform::readFolder(folder, e.entries);
    return e;
  });
}

}  // namespace rb
