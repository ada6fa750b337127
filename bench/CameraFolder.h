#pragma once

#include "../tests/ExifJpeg.h"
#include "Timing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A folder of camera JPEGs for the benchmarks of dates taken: 3 MiB each, a camera's EXIF
// block with a 30,000-byte maker note and a thumbnail in front of a real picture's start,
// the rest left as a hole so that 10,000 of them fit on a test machine's disk.
namespace benchcamera {

constexpr qint64 FileBytes = 3 * 1024 * 1024;

inline void writeOrExit(const QByteArray &path, const QByteArray &content, qint64 size) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, content.constData(), size_t(content.size())) != content.size() ||
      (size > content.size() && ::ftruncate(fd, size) != 0)) {
    std::perror(path.constData());
    std::exit(2);
  }
  ::close(fd);
}

inline QByteArray pictureName(int i) {
  return "IMG_" + QByteArray::number(i).rightJustified(5, '0') + ".jpg";
}

// Names in one order, dates in another: the k-th file was taken at a step of its own,
// `secondsApart` from the next (a hundred seconds spread 10,000 pictures over 12 days).
inline std::vector<QByteArray> makeCameraFolder(const QString &folder, int count, int secondsApart = 1) {
  QDir().mkpath(folder);
  const QByteArray picture = rbtest::encodePicture(rbtest::photoLike(1024, 256, 5), "jpeg", 90);
  const QByteArray thumbnail = rbtest::encodePicture(rbtest::photoLike(160, 120, 6), "jpeg", 80);
  const QByteArray dir = QFile::encodeName(folder) + '/';
  std::vector<QByteArray> names;
  for (int i = 0; i < count; ++i) {
    const qint64 step = (qint64(i) * 7919) % count;
    const QDateTime at = QDateTime(QDate(2024, 5, 1), QTime(8, 0)).addSecs(step * secondsApart);
    const QByteArray jpeg = rbtest::jpegWithExif(
        picture, {.original = at.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString(),
                  .originalSub = std::to_string(i % 100),
                  .digitized = at.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString(),
                  .makerNoteBytes = 30000,
                  .thumbnail = thumbnail});
    names.push_back(pictureName(i));
    writeOrExit(dir + names.back(), jpeg, FileBytes);
  }
  return names;
}

// The plain side of the benchmarks of dates: the first 64 KiB of each file read, in ms.
inline double readFirst64KiB(const QByteArray &folder, const std::vector<QByteArray> &names) {
  std::vector<char> buffer(64 * 1024);
  return msOf([&] {
    for (const QByteArray &name : names) {
      const int fd = ::open((folder + name).constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) <= 0) std::exit(2);
      ::close(fd);
    }
  });
}

}  // namespace benchcamera
