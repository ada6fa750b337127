#include "FolderSnapshot.h"

#include "Dispatcher.h"
#include "Failure.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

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
  const platform::FileResult r = platform::readFolder(folder, k.entries);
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

void FolderSnapshot::TellUnexamined(const QWidget *list, const QString &folder,
                                    const platform::FolderEntries &entries) {
  static QSet<QString> told;  // folder + "/" + native name
  QStringList lines;
  for (const auto &e : entries.unexamined) {
    const QString key = folder + QLatin1Char('/') + QString::fromLatin1(e.name);
    if (told.contains(key)) continue;
    told.insert(key);
    lines << QStringLiteral("「%1」：%2").arg(platform::decodeName(e.name), Failure::causeText(e.cause));
  }
  Dispatcher *dispatcher = Dispatcher::For(list);
  if (lines.isEmpty() || !dispatcher) return;
  dispatcher->Tell(QStringLiteral("フォルダー「%1」の次の項目は調べられないため、一覧に表示しません。\n%2")
                       .arg(folder, lines.join(QLatin1Char('\n'))));
}

}  // namespace rb
