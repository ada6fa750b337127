#include "FolderSnapshot.h"

#include <QCoreApplication>
#include <QTimer>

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

}  // namespace rb
