// View mode of the real main window on 24-megapixel photos: the time from a press of next
// to the picture painted, cold and at a user's pace (one press every 300 ms, with the
// read-ahead), each against a full decode of the same file scaled to the box, measured
// alternately in one run; and the memory held after stepping through 200 photos.
//   cold                 target <= 0.5x
//   one press per 300 ms target <= 0.1x
//   memory after 200     target <= 150 MiB more than before
// and next on 12-megapixel HEIC pictures (decoded by a reader process), read ahead while
// the user looks (the read-ahead waited for before each press), against next on the same
// pictures with nothing read ahead
//   read ahead           target <= 0.1x
//
//   bench_view [distinct photos]     (default 10; the 200 files are links to them)
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "HeicFolder.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int PhotoWidth = 6000, PhotoHeight = 4000;

double residentMiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Content that compresses like a photo: soft colour fields, hard-edged shapes, grain.
QImage photo(quint32 seed) {
  QRandomGenerator random(seed);
  QImage fields(48, 32, QImage::Format_RGB32);
  for (int y = 0; y < fields.height(); ++y)
    for (int x = 0; x < fields.width(); ++x) fields.setPixel(x, y, random.generate() | 0xff000000u);
  QImage image = fields.scaled(PhotoWidth, PhotoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
      p.setPen(QPen(QColor::fromRgb(random.generate()), 1 + random.bounded(6)));
      p.setBrush(QColor(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), 90));
      const int x = int(random.bounded(PhotoWidth)), y = int(random.bounded(PhotoHeight));
      p.drawEllipse(x, y, 20 + int(random.bounded(900)), 20 + int(random.bounded(600)));
    }
  }
  for (int y = 0; y < image.height(); ++y) {
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const quint32 n = random.generate();
      auto grain = [&](int c, int shift) { return std::clamp(c + int((n >> shift) & 31) - 16, 0, 255); };
      row[x] = qRgb(grain(qRed(row[x]), 0), grain(qGreen(row[x]), 4), grain(qBlue(row[x]), 8));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QApplication app(argc, argv);
  const int distinct = argc > 1 ? std::max(MinRounds, std::atoi(argv[1])) : 10;
  constexpr int Files = 200;

  const QString folder = root.path() + QStringLiteral("/photos");
  QDir().mkpath(folder);
  std::printf("making %d photos of %d x %d ...\n", distinct, PhotoWidth, PhotoHeight);
  std::fflush(stdout);
  QList<QByteArray> files;
  qint64 bytes = 0;
  for (int i = 0; i < distinct; ++i) {
    const QString name = folder + QStringLiteral("/DSC_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    QImageWriter writer(name, "jpeg");
    writer.setQuality(90);
    if (!writer.write(photo(quint32(i + 1)))) return 2;
    bytes += QFileInfo(name).size();
    files << QFile::encodeName(name);
  }
  // The rest of the 200 are further names of the same photos.
  for (int i = distinct; i < Files; ++i) {
    const QByteArray name =
        QFile::encodeName(folder + QStringLiteral("/DSC_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    if (::link(files[i % distinct].constData(), name.constData()) != 0) return 2;
    files << name;
  }
  std::printf("%d files, %.1f MB each on average\n\n", Files, double(bytes) / distinct / 1e6);

  BenchWindow window;
  auto &w = window.w;
  w.SetRightFolder(folder);
  w.CmdViewMode->click();
  QCoreApplication::processEvents();
  if (w.Files3.ListCount() != Files || w.Files3.ListIndex() != 0) return 2;
  rb::view::PictureCache &cache = w.View().Pictures();
  const QSize box = w.Image1->PictureArea();

  // A press of next in the real window, until the picture is painted.
  auto press = [&] {
    w.CmdNext->click();
    QCoreApplication::processEvents();
  };

  // First, before the plain side has decoded anything: the memory of the 200 steps.
  cache.WaitForReadAhead();
  const double before = residentMiB();
  for (int i = 0; i < Files; ++i) press();
  cache.WaitForReadAhead();
  QCoreApplication::processEvents();
  const double after = residentMiB();
  std::printf("memory, stepping through %d photos\n", Files);
  std::printf("  resident before    %9.1f MiB\n", before);
  std::printf("  resident after     %9.1f MiB\n", after);
  std::printf("  %.1f MiB more   target <= 150 MiB: %s\n", after - before,
              after - before <= 150 ? "target met" : "target NOT met");
  std::printf("\n");

  auto shown = [&] { return w.Files3.ListIndex(); };
  // The plain way to the same picture: decoded whole, then scaled to the box.
  auto plain = [&](int i) {
    QImageReader reader(QFile::decodeName(files[i]));
    reader.setAutoTransform(true);
    const QImage full = reader.read();
    if (full.isNull()) std::exit(2);
    w.Image1->setPicture(rb::Picture(
        full.size(), full.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), QImage()));
    QCoreApplication::processEvents();
  };
  QImageReader::setAllocationLimit(1024);
  plain(0);  // plug-ins loaded, caches warm on both sides
  cache.WaitForReadAhead();

  // Each round decodes in full the picture shown at that moment: the one the press brought,
  // or the one before it when the decode goes first.
  Rounds cold;
  cache.setPrefetching(false);
  for (int i = 0; i < distinct; ++i) {
    cache.Clear();
    cold.take([&] { return msOf(press); }, [&] { return msOf([&] { plain(shown()); }); });
  }
  reportRounds("next, cold (nothing read ahead)", "Renbanker", "full decode+scale", cold, 0.5);

  Rounds paced;
  cache.setPrefetching(true);
  cache.Clear();
  press();
  for (int i = 1; i <= 2 * distinct; ++i) {
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 300) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    paced.take([&] { return msOf(press); }, [&] { return msOf([&] { plain(shown()); }); });
  }
  reportRounds("next, one press every 300 ms", "Renbanker", "full decode+scale", paced, 0.1);

  // ---- HEIC pictures, through the readers ----
  w.CmdViewMode->click();
  const QString made = root.path() + QStringLiteral("/heic-made"),
                heics = root.path() + QStringLiteral("/heic");
  QDir().mkpath(made);
  QDir().mkpath(heics);
  std::printf("\nmaking %d HEIC pictures of 4000 x 3000 ...\n", distinct);
  std::fflush(stdout);
  for (int i = 0; i < distinct; ++i) {
    const QByteArray heic = benchheic::makeHeic(made, 4000, 3000, quint32(i + 1));
    benchcamera::writeOrExit(
        QFile::encodeName(heics + QStringLiteral("/IMG_%1.HEIC").arg(i, 4, 10, QLatin1Char('0'))), heic,
        heic.size());
  }
  w.Kaku->Item(11)->trigger();  // " heic"
  w.SetRightFolder(heics);
  w.CmdViewMode->click();
  QCoreApplication::processEvents();
  if (w.Files3.ListCount() != distinct || w.Image1->Picture().Size() != QSize(4000, 3000)) {
    std::fprintf(stderr, "view mode did not show the HEIC pictures\n");
    return 2;
  }
  // Read ahead: a press shows a picture and starts reading the next one, which is waited
  // for, as a user looking at the picture would give it time; then the timed press.
  // Nothing read ahead: the cache emptied and the read-ahead off, then the timed press.
  const auto shownHeic = [&] {
    if (w.Image1->Picture().Size() != QSize(4000, 3000)) std::exit(2);
  };
  Rounds heicNext;
  for (int i = 0; i < std::max(distinct, MinRounds); ++i)
    heicNext.take(
        [&] {
          cache.setPrefetching(true);
          press();
          cache.WaitForReadAhead();
          const double ms = msOf(press);
          shownHeic();
          return ms;
        },
        [&] {
          cache.setPrefetching(false);
          cache.WaitForReadAhead();
          cache.Clear();
          const double ms = msOf(press);
          shownHeic();
          return ms;
        });
  reportRounds("HEIC next, read ahead while looked at", "Renbanker (read ahead)", "nothing read ahead",
               heicNext, 0.1);

  return 0;
}
