// Listing a folder of 100,000 files: FileListBox::setPath against a plain C++ listing that
// does the same work (readdir, case-insensitive wildcard match, natural sort on
// std::string), measured side by side in one run. Target: at most 1.5 times the plain one.
// Also: selecting 30,000 entries one by one grows linearly with the entry count.
//
//   bench_listing [files]     (default 100000)
#include "BenchHomes.h"
#include "PlainListing.h"
#include "Timing.h"
#include "toolkit/FileListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- the folder ----

void makeFiles(const QString &folder, int count) {
  const QByteArray base = QFile::encodeName(folder);
  char name[256];
  for (int i = 0; i < count; ++i) {
    const int n = (i * 7919) % count;  // created out of order
    if (i % 20 == 0)
      std::snprintf(name, sizeof name, "%s/notes_%d.txt", base.constData(), n);
    else
      switch (i % 5) {
        case 0:
          std::snprintf(name, sizeof name, "%s/IMG_%04d.JPG", base.constData(), n);
          break;
        case 1:
          std::snprintf(name, sizeof name, "%s/img_%d.jpg", base.constData(), n);
          break;
        case 2:
          std::snprintf(name, sizeof name, "%s/DSC%05d.JPEG", base.constData(), n);
          break;
        case 3:
          std::snprintf(name, sizeof name, "%s/Photo %d.jpeg", base.constData(), n);
          break;
        default:
          std::snprintf(name, sizeof name, "%s/写真_%d.Jpg", base.constData(), n);
          break;
      }
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
}

// Microseconds per setSelected call when every entry of a shown list is selected one by
// one, the repaint after it not counted.
double selectEachOf(int count) {
  QTemporaryDir dir;
  makeFiles(dir.path(), count);
  rb::FileListModel files(rb::FileListModel::Selection::Extended);
  rb::FileListBox box(files);
  box.resize(160, 200);
  box.show();
  files.setPath(dir.path());
  QCoreApplication::processEvents();
  const double ms = msOf([&] {
    for (int i = 0; i < files.ListCount(); ++i) files.setSelected(i, true);
  });
  QCoreApplication::processEvents();
  return ms * 1000.0 / files.ListCount();
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes homes;
  QApplication app(argc, argv);
  const int files = argc > 1 ? std::max(100, std::atoi(argv[1])) : 100000;
  const QString pattern = QStringLiteral("*.jpg;*.jpeg");
  const std::vector<std::string> patterns{"*.jpg", "*.jpeg"};

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  std::printf("creating %d files in %s ...\n", files, qPrintable(dir.path()));
  makeFiles(dir.path(), files);
  const std::string folder = QFile::encodeName(dir.path()).toStdString();

  rb::FileListModel list(rb::FileListModel::Selection::Extended);
  rb::FileListBox box(list);
  box.resize(160, 200);
  box.show();
  list.setPattern(pattern);

  // Warm the page cache and both code paths.
  const size_t plainCount = plain::plainListing(folder, patterns);
  list.setPath(dir.path());
  if (size_t(list.ListCount()) != plainCount) {
    std::printf("listings differ: %d against %zu\n", list.ListCount(), plainCount);
    return 1;
  }

  // Lists keep one reading of a folder until the event loop next runs (start-up lists the
  // right folder three times); every measured listing must read the folder.
  const Rounds listing = interleaved(
      MinRounds,
      [&] {
        QCoreApplication::processEvents();
        return msOf([&] { list.setPath(dir.path()); });
      },
      [&] { return msOf([&] { plain::plainListing(folder, patterns); }); });
  std::printf("files: %d, listed: %zu\n", files, plainCount);
  const bool met = reportRounds(qPrintable(QStringLiteral("FileListModel::setPath(\"%1\")").arg(pattern)),
                                "file list", "readdir + match + natural sort", listing, 1.5);

  const double small = selectEachOf(3000), large = selectEachOf(30000);
  std::printf(
      "select each entry by setSelected: %.3f us per call of 3,000, %.3f us per call of 30,000 "
      "(%.2fx; linear: about 1x)\n",
      small, large, large / small);
  return met ? 0 : 2;
}
