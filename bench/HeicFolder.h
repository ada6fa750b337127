/*
 * Encodes one picture and multiplies it by patching the date text in copies of its bytes, so the
 * external tools need not run for each file; the date makeHeic writes and the stamp makeHeicFolder
 * searches for must stay the same text.
 */
#pragma once

#include "BenchFiles.h"
#include "CameraFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <vector>

// HEIC files for the benchmarks: phone-sized pictures heif-enc makes, with their dates
// written by exiftool (scripts/setup.sh installs both).
namespace benchheic {

// One HEIC made by heif-enc from a photo-like picture, its date written by exiftool.
inline QByteArray makeHeic(const QString &folder, int width, int height, quint32 seed = 9) {
  // The folder must already exist, or the save fails and ends the benchmark.
  const QString png = folder + QStringLiteral("/source.png"), heic = folder + QStringLiteral("/source.heic");
  if (!rbtest::photoLike(width, height, seed).save(png)) std::exit(2);
  benchfiles::run(QStringLiteral("heif-enc"),
                  {QStringLiteral("-q"), QStringLiteral("60"), QStringLiteral("-o"), heic, png});
  benchfiles::run(QStringLiteral("exiftool"),
                  {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                   QStringLiteral("-DateTimeOriginal=2024:05:01 08:00:00"), heic});
  QFile f(heic);
  if (!f.open(QIODevice::ReadOnly)) std::exit(2);
  return f.readAll();
}

inline std::vector<QByteArray> makeHeicFolder(const QString &folder, const QByteArray &heic, int count) {
  QDir().mkpath(folder);
  const QByteArray stamp = "2024:05:01 08:00:00";
  // Without the stamp the replace below would change nothing and all copies would share one date.
  if (!heic.contains(stamp)) std::exit(2);
  std::vector<QByteArray> names;
  for (int i = 0; i < count; ++i) {
    QByteArray copy = heic;
    const QByteArray at = QDateTime(QDate(2024, 5, 1), QTime(8, 0))
                              .addSecs(i)
                              .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                              .toLatin1();
    // Both texts are 19 bytes, so the file's internal offsets stay valid; i = 75 gives 08:01:15.
    copy.replace(stamp, at);
    names.push_back("IMG_" + QByteArray::number(i).rightJustified(4, '0') + ".HEIC");
    // Passing the copy's own size leaves no hole at the end.
    benchcamera::writeOrExit(QFile::encodeName(folder) + '/' + names.back(), copy, copy.size());
  }
  return names;
}

}  // namespace benchheic
