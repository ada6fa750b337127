// The numbering menu's costs, each beside a plain baseline in interleaved rounds:
//   the order of the dates taken of camera JPEGs (3 MiB each, a camera's EXIF block with
//   a maker note and a thumbnail): the dates read into a fresh store (TakenDates, through
//   the reader processes as the window reads them) and the files put in order, against a
//   loop that reads the first 64 KiB of each file                       target <= 1.5x
//   the same for phones' HEIC files (12 megapixels, EXIF written by exiftool)
//                                                                      target <= 1.5x
//   exiftool -fast2 -DateTimeOriginal over the same files, once, as a figure for scale
//   (scripts/setup-bench.sh installs it)
//   a rename of pictures each with a RAW and an XMP companion in the real main window
//   (every file selected: each of the three files to its temporary name, then to its
//   final one), against a renameat2 loop doing the same calls       target <= 1.2x
//
//   bench_numberorder [pictures] [rounds] [heic files]     (default 10000 7 1000)
//
// The JPEGs hold their header, EXIF block and a real picture's start in their first
// blocks and are cut to 3 MiB with the rest left as a hole, so 10,000 of them fit on a
// test machine's disk; neither side reads past its first 64 KiB.
#include "BenchFiles.h"
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "CameraFolder.h"
#include "HeicFolder.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"
#include "platform/FolderHandle.h"
#include "readers/ReaderPool.h"
#include "rename/RunOrder.h"
#include "rename/TakenDates.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

using benchcamera::makeCameraFolder;
using benchcamera::writeOrExit;

namespace {

QByteArray oldName(int i, const char *extension) {
  return "IMG_" + QByteArray::number(i).rightJustified(5, '0') + extension;
}
QByteArray temporaryName(int i, const char *extension) {
  return "IMG_" + QByteArray::number(i).rightJustified(5, '0').chopped(0) + "z0temp" + extension;
}
QByteArray finalName(int number, const char *extension) {
  return "photo" + QByteArray::number(number).rightJustified(5, '0') + extension;
}
const char *const Extensions[] = {".jpg", ".CR2", ".xmp"};

void makeCompanionFolder(const QString &folder, int count) {
  QDir().mkpath(folder);
  const QByteArray dir = QFile::encodeName(folder) + '/';
  for (int i = 0; i < count; ++i)
    for (const char *e : Extensions) writeOrExit(dir + oldName(i, e), "data", 4);
}

void expectFinals(const QString &folder, int count) {
  for (const char *e : Extensions)
    benchfiles::expectFiles(folder, QStringLiteral("photo*") + QString::fromLatin1(e), count);
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = roundsArgument(argc, argv, 2, 7);

  // ---- the order of the dates taken ----
  const QString camera = root.path() + QStringLiteral("/camera");
  const std::vector<QByteArray> names = makeCameraFolder(camera, count);
  rb::platform::FolderHandle folder;
  if (!folder.open(camera).ok()) std::exit(2);
  const QByteArray cameraDir = QFile::encodeName(camera) + '/';
  rb::readers::ReaderPool readers(QStringLiteral(READER_EXE));
  // The dates into a fresh store (every file read), the files put in their order.
  const auto dateOrder = [&](const rb::platform::FolderHandle &in, const std::vector<QByteArray> &files) {
    rb::rename::TakenDates store(readers);
    rb::rename::RenameRequest request;
    return msOf([&] {
      const std::vector<rb::rename::TakenDate> taken = store.Of(in, files);
      request.order = rb::rename::NumberingOrder::Taken;
      request.files.reserve(files.size());
      for (size_t i = files.size(); i-- > 0;)  // against the names' order
        request.files.push_back(
            {.name = QString::fromLatin1(files[i]), .selected = true, .native = files[i], .taken = taken[i]});
      rb::rename::ArrangeRun(request, rb::rename::Companions::Alone);
      if (store.reads() != files.size() ||
          request.files.front().taken.source != rb::rename::DateSource::Taken ||
          request.files.front().native != files.front()) {
        std::fprintf(stderr, "the dates were not read or not put in order\n");
        std::exit(2);
      }
    });
  };
  dateOrder(folder, {names.begin(), names.begin() + std::min<size_t>(names.size(), 64)});  // readers started
  const Rounds dates = interleaved(
      rounds, [&] { return dateOrder(folder, names); },
      [&] { return benchcamera::readFirst64KiB(cameraDir, names); });

  // ---- the same for HEIC files ----
  const int heicCount = argc > 3 ? std::atoi(argv[3]) : 1000;
  const QString phone = root.path() + QStringLiteral("/phone");
  QDir().mkpath(phone);
  const QString heics = root.path() + QStringLiteral("/heic");
  const std::vector<QByteArray> heicNames =
      benchheic::makeHeicFolder(heics, benchheic::makeHeic(phone, 4000, 3000), heicCount);
  rb::platform::FolderHandle heicFolder;
  if (!heicFolder.open(heics).ok()) std::exit(2);
  const QByteArray heicDir = QFile::encodeName(heics) + '/';
  const Rounds heicDates = interleaved(
      rounds, [&] { return dateOrder(heicFolder, heicNames); },
      [&] { return benchcamera::readFirst64KiB(heicDir, heicNames); });

  // exiftool, where it is installed: one run over the same files.
  double exiftoolMs = -1;
  if (!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) {
    exiftoolMs = msOf([&] {
      QProcess p;
      p.setStandardOutputFile(QProcess::nullDevice());
      p.start(QStringLiteral("exiftool"), {QStringLiteral("-fast2"), QStringLiteral("-DateTimeOriginal"),
                                           QStringLiteral("-q"), QStringLiteral("-q"), camera});
      if (!p.waitForFinished(-1) || p.exitCode() != 0) std::exit(2);
    });
  }

  // ---- the rename with companions ----
  BenchWindow window;
  auto &w = window.w;
  w.BangouRaw->trigger();
  if (!w.BangouRaw->isChecked()) std::exit(2);
  QString own, plain;
  std::vector<std::pair<QByteArray, QByteArray>> calls;
  const Rounds renames = interleaved(
      rounds,
      [&] {
        w.SetRightFolder(own);
        if (w.Files2.ListCount() != count) std::exit(2);
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(w.File2, &selectAll);
        w.TextFileHead->setText(QStringLiteral("photo"));
        w.TextKaishibangou->setText(QStringLiteral("0"));
        w.TextKetasu->setText(QStringLiteral("5"));
        QCoreApplication::processEvents();
        const double ms = msOf([&] { w.CmdRename->click(); });
        expectFinals(own, count);
        return ms;
      },
      [&] {
        const double ms = msOf([&] {
          for (const auto &c : calls) benchfiles::renameNoReplace(c.first, c.second);
        });
        expectFinals(plain, count);
        return ms;
      },
      [&](int r) {
        w.SetRightFolder(root.path());
        for (const QString &done : {own, plain})
          if (!done.isEmpty()) QDir(done).removeRecursively();
        own = root.path() + QStringLiteral("/window-%1").arg(r);
        plain = root.path() + QStringLiteral("/plain-%1").arg(r);
        makeCompanionFolder(own, count);
        makeCompanionFolder(plain, count);
        const QByteArray dir = QFile::encodeName(plain) + '/';
        calls.clear();
        for (int i = 0; i < count; ++i)
          for (const char *e : Extensions) calls.emplace_back(dir + oldName(i, e), dir + temporaryName(i, e));
        for (int i = 0; i < count; ++i)
          for (const char *e : Extensions)
            calls.emplace_back(dir + temporaryName(i, e), dir + finalName(i, e));
      });

  std::printf("%d camera JPEGs of 3 MiB (EXIF with a 30,000-byte maker note and a thumbnail); %d readers\n",
              count, readers.readers());
  reportRounds("the order of the dates taken", "Renbanker (dates read, sorted)", "read 64 KiB of each file",
               dates, 1.5);
  if (exiftoolMs >= 0)
    std::printf("  exiftool -fast2 -DateTimeOriginal, once: %.2f ms (%.2fx the 64 KiB loop's median)\n",
                exiftoolMs, exiftoolMs / median(dates.plain));
  else
    std::printf("  exiftool: not installed (scripts/setup-bench.sh installs it)\n");
  std::printf("%d HEIC files of 4000 x 3000\n", heicCount);
  reportRounds("the order of the dates taken", "Renbanker (dates read, sorted)", "read 64 KiB of each file",
               heicDates, 1.5);
  std::printf("%d pictures, each with a .CR2 and an .xmp companion: %d files\n", count, 3 * count);
  reportRounds("every picture selected, companions along: 2 renames per file", "Renbanker", "renameat2 loop",
               renames, 1.2);
  return 0;
}
