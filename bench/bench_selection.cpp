// Select-all on a folder of 30,000 pictures, and then one click with all of them selected
// (the size display reads the length of every selected file), in the real main window,
// each beside a plain baseline measured alternately in the same run:
//   select-all ("全選択")   against listing the same folder            target <= 1.0x
//   size display           against a loop that stats the same files    target <= 1.5x
//
//   bench_selection [files]     (default 30000)
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"
#include "platform/FileSystem.h"
#include "toolkit/FolderText.h"
#include "toolkit/SizeText.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The plain listing: the folder's entries read into a list of names.
size_t plainListing(const QByteArray &folder) {
  std::vector<QByteArray> names;
  DIR *dir = ::opendir(folder.constData());
  if (!dir) std::exit(2);
  while (const dirent *e = ::readdir(dir))
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  ::closedir(dir);
  return names.size();
}

// The plain size loop: the length of each file by its full name, summed in kilobytes.
qint64 plainSizes(const QStringList &fullNames) {
  qint64 total = 0;
  for (const QString &name : fullNames) {
    qint64 length = 0;
    if (!rb::platform::fileLength(name, length).ok()) std::exit(2);
    total += rb::KilobytesOf(length);
  }
  return total;
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int count = argc > 1 ? std::atoi(argv[1]) : 30000;

  const QString folder = root.path() + QStringLiteral("/pictures");
  QDir().mkpath(folder);
  QStringList fullNames;
  for (int i = 0; i < count; ++i) {
    const QString name = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, 1500 + i % 5000) != 0) return 2;
    ::close(fd);
    fullNames << name;
  }
  const QByteArray nativeFolder = QFile::encodeName(folder);

  BenchWindow window;
  auto &w = window.w;
  w.SetRightFolder(folder);
  if (w.Files2.ListCount() != count) {
    std::fprintf(stderr, "listed %d of %d files\n", w.Files2.ListCount(), count);
    return 2;
  }

  // One click of the user with every file selected: Ctrl+Down moves the focus only.
  auto clickWithAllSelected = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    QApplication::sendEvent(w.File2, &press);
  };

  // Warm the caches of both sides.
  plainListing(nativeFolder);
  plainSizes(fullNames);
  w.CmdAllFile_Click();
  clickWithAllSelected();

  Rounds selectAll, display;
  std::vector<double> refresh;
  const int rounds = 9;
  for (int r = 0; r < rounds; ++r) {
    w.Files2.Refresh();  // clears the selection
    QCoreApplication::processEvents();
    // Each with the repaint it asks for.
    selectAll.take(
        [&] {
          return msOf([&] {
            w.CmdAllFile_Click();
            QCoreApplication::processEvents();
          });
        },
        [&] { return msOf([&] { plainListing(nativeFolder); }); });
    for (int i = 0; i < count; ++i)
      if (!w.Files2.Selected(i)) return 2;
    w.Files2.setListIndex(r);  // a fresh click each round, never at the list's end
    QCoreApplication::processEvents();
    display.take(
        [&] {
          return msOf([&] {
            clickWithAllSelected();
            QCoreApplication::processEvents();
          });
        },
        [&] { return msOf([&] { plainSizes(fullNames); }); });
    refresh.push_back(msOf([&] { w.Files2.Refresh(); }));
  }
  const QString shown = w.LabelFileSize2->Caption();
  if (shown != rb::FileSizeText(plainSizes(fullNames))) {
    std::fprintf(stderr, "size display shows %s\n", qPrintable(shown));
    return 2;
  }

  std::printf("%d files, %d interleaved rounds of each side\n", count, rounds);
  reportRounds("select-all (全選択)", "Renbanker", "listing", selectAll, 1.0);
  std::printf("  (for scale: File2 re-listing the folder, sorted and matched: %.2f ms)\n", median(refresh));
  reportRounds("size display, one click with all selected", "Renbanker", "stat loop", display, 1.5);
  return 0;
}
