// The reader processes, each beside a plain baseline in interleaved rounds:
//   the dates of camera JPEGs (3 MiB each, EXIF with a maker note and a thumbnail) read
//   through the reader pool, against a loop that reads the first 64 KiB of each file
//                                                                       target <= 1.5x
//   (the same dates read in this process with exiv2, as the window once read them, beside
//   them for scale; and the pool with 1 to 12 readers, for the number it uses)
//   the dates of HEIC files (12-megapixel phone pictures with EXIF), the same way
//                                                                       target <= 1.5x
//   a 12-megapixel HEIC decoded through a reader into shared memory (what view mode's
//   next costs on a picture not read ahead), against libheif decoding it in this process
//                                                                       target <= 1.25x
//
//   bench_readers [pictures] [rounds] [heic files]     (default 10000 7 1000)
//
// The HEIC files are copies of one that heif-enc made, each with a date of its own
// written into its EXIF block (scripts/setup.sh installs heif-enc and exiftool).
#include "BenchFiles.h"
#include "BenchHomes.h"
#include "CameraFolder.h"
#include "HeicFolder.h"
#include "Timing.h"
#include "platform/FolderHandle.h"
#include "readers/ReaderImage.h"
#include "readers/ReaderPool.h"

#include <libheif/heif.h>

// exiv2 0.27 hands its images out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <QCoreApplication>
#include <QImage>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using rb::reader::ReadStatus;
using rb::readers::ReaderPool;

namespace {

const QString Reader = QStringLiteral(READER_EXE);

double readThroughPool(ReaderPool &pool, const rb::platform::FolderHandle &folder,
                       const std::vector<QByteArray> &names) {
  return msOf([&] {
    const std::vector<rb::reader::FileFacts> facts = pool.Facts(folder, names);
    for (const rb::reader::FileFacts &f : facts)
      if (f.status != ReadStatus::Read) {
        std::fprintf(stderr, "a file had no date through the readers\n");
        std::exit(2);
      }
  });
}

// The dates read in this process with exiv2 on six threads, as the window once read them:
// the file opened by its path, its metadata read, DateTimeOriginal looked up.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
double readWithExivInProcess(const QByteArray &dir, const std::vector<QByteArray> &names) {
  static const bool setUp = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    return true;
  }();
  Q_UNUSED(setUp);
  return msOf([&] {
    std::atomic<size_t> next{0}, dated{0};
    const auto work = [&] {
      for (size_t i; (i = next.fetch_add(1)) < names.size();) {
        try {
          Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open((dir + names[i]).toStdString(), false);
          image->readMetadata();
          const Exiv2::ExifData &exif = image->exifData();
          if (exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal")) != exif.end()) ++dated;
        } catch (...) {
        }
      }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) threads.emplace_back(work);
    for (std::thread &t : threads) t.join();
    if (dated != names.size()) {
      std::fprintf(stderr, "exiv2 found no date in a file\n");
      std::exit(2);
    }
  });
}
#pragma GCC diagnostic pop

// libheif in this process: the file read, its primary picture decoded to RGBA.
double decodeInProcess(const QByteArray &path) {
  return msOf([&] {
    heif_context *context = heif_context_alloc();
    heif_image_handle *handle = nullptr;
    heif_image *image = nullptr;
    if (heif_context_read_from_file(context, path.constData(), nullptr).code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok ||
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
            heif_error_Ok)
      std::exit(2);
    int stride = 0;
    if (!heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride)) std::exit(2);
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
  });
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = roundsArgument(argc, argv, 2, 7);
  const int heicCount = argc > 3 ? std::atoi(argv[3]) : 1000;

  // ---- the dates of camera JPEGs ----
  const QString camera = root.path() + QStringLiteral("/camera");
  const std::vector<QByteArray> names = benchcamera::makeCameraFolder(camera, count);
  rb::platform::FolderHandle folder;
  if (!folder.open(camera).ok()) std::exit(2);
  const QByteArray cameraDir = QFile::encodeName(camera) + '/';

  ReaderPool pool(Reader);
  double startMs = msOf([&] { readThroughPool(pool, folder, {names.front()}); });
  const Rounds jpegs = interleaved(
      rounds, [&] { return readThroughPool(pool, folder, names); },
      [&] { return benchcamera::readFirst64KiB(cameraDir, names); });
  const Rounds inProcess = interleaved(
      rounds, [&] { return readWithExivInProcess(cameraDir, names); },
      [&] { return benchcamera::readFirst64KiB(cameraDir, names); });

  // How many readers help.
  std::vector<std::pair<int, double>> sweep;
  for (const int readers : {1, 2, 4, 6, 8, 10, 12}) {
    rb::readers::ReaderPoolOptions options;
    options.readers = readers;
    ReaderPool sized(Reader, options);
    readThroughPool(sized, folder, {names.begin(), names.begin() + std::min<size_t>(names.size(), 64)});
    std::vector<double> ratios;
    for (int r = 0; r < 3; ++r)
      ratios.push_back(readThroughPool(sized, folder, names) / benchcamera::readFirst64KiB(cameraDir, names));
    sweep.emplace_back(readers, median(ratios));
  }

  // ---- the dates of HEIC files, and the decode of one ----
  const QString phone = root.path() + QStringLiteral("/phone");
  QDir().mkpath(phone);
  const QByteArray heic = benchheic::makeHeic(phone, 4000, 3000);
  const QString heics = root.path() + QStringLiteral("/heic");
  const std::vector<QByteArray> heicNames = benchheic::makeHeicFolder(heics, heic, heicCount);
  rb::platform::FolderHandle heicFolder;
  if (!heicFolder.open(heics).ok()) std::exit(2);
  const QByteArray heicDir = QFile::encodeName(heics) + '/';
  const Rounds heicDates = interleaved(
      rounds, [&] { return readThroughPool(pool, heicFolder, heicNames); },
      [&] { return benchcamera::readFirst64KiB(heicDir, heicNames); });

  const Rounds decodes = interleaved(
      rounds,
      [&] {
        return msOf([&] {
          const QImage image = rb::readers::ReaderImage(pool.Picture(heicFolder, heicNames.front(), QSize()));
          if (image.size() != QSize(4000, 3000)) {
            std::fprintf(stderr, "the reader did not decode the HEIC\n");
            std::exit(2);
          }
        });
      },
      [&] { return decodeInProcess(heicDir + heicNames.front()); });

  std::printf("%d camera JPEGs of 3 MiB (EXIF with a 30,000-byte maker note and a thumbnail); %d readers\n",
              count, pool.readers());
  std::printf("  the readers' start and the first file: %.2f ms\n", startMs);
  reportRounds("the dates through the reader processes", "Renbanker (reader pool)",
               "read 64 KiB of each file", jpegs, 1.5);
  reportRounds("the same dates read in this process with exiv2, for scale", "exiv2 in process, 6 threads",
               "read 64 KiB of each file", inProcess, 1.5);
  std::printf("the reader pool by its number of readers (median of 3 ratios to the 64 KiB loop):");
  for (const auto &[readers, ratio] : sweep) std::printf("  %d: %.3fx", readers, ratio);
  std::printf("\n%d HEIC files of 4000 x 3000 (%lld bytes each, EXIF written by exiftool)\n", heicCount,
              static_cast<long long>(heic.size()));
  reportRounds("the dates through the reader processes", "Renbanker (reader pool)",
               "read 64 KiB of each file", heicDates, 1.5);
  reportRounds("one 12-megapixel HEIC decoded to RGBA", "through a reader (shared memory)",
               "libheif in this process", decodes, 1.25);
  return 0;
}
