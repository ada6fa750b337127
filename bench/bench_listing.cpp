// Listing a folder of 100,000 files: FileListBox::setPath against a plain C++ listing that
// does the same work (readdir, case-insensitive wildcard match, natural sort on
// std::string), measured side by side in one run. Target: at most 1.5 times the plain one.
// Also: selecting 30,000 entries one by one grows linearly with the entry count.
//
//   bench_listing [files]     (default 100000)
#include "BenchHomes.h"
#include "Timing.h"
#include "toolkit/AsciiFold.h"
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

// ---- the plain listing ----
// As a careful hand-written listing would do it: ASCII folding inline (the program's own
// fold, so both sides fold alike), no allocation while matching or comparing.

inline bool digit(unsigned char c) { return unsigned(c - '0') < 10u; }

bool globMatch(const char *p, const char *s) {
  const char *star = nullptr, *retry = nullptr;
  while (*s) {
    if (*p == '*') {
      star = ++p;
      retry = s;
    } else if (*p == '?' || (*p && rb::FoldAscii(*p) == rb::FoldAscii(*s))) {
      ++p;
      ++s;
    } else if (star) {
      p = star;
      s = ++retry;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return !*p;
}

int naturalCompare(const std::string &a, const std::string &b) {
  const auto *p = reinterpret_cast<const unsigned char *>(a.data()), *pe = p + a.size();
  const auto *q = reinterpret_cast<const unsigned char *>(b.data()), *qe = q + b.size();
  while (p < pe && q < qe) {
    if (digit(*p) && digit(*q)) {
      while (p < pe && *p == '0') ++p;
      while (q < qe && *q == '0') ++q;
      const unsigned char *ps = p, *qs = q;
      while (p < pe && digit(*p)) ++p;
      while (q < qe && digit(*q)) ++q;
      if (p - ps != q - qs) return p - ps < q - qs ? -1 : 1;
      if (const int r = std::memcmp(ps, qs, size_t(p - ps))) return r;
      continue;
    }
    const int c = rb::FoldAscii(*p), d = rb::FoldAscii(*q);
    if (c != d) return c - d;
    ++p;
    ++q;
  }
  if (p < pe || q < qe) return p < pe ? 1 : -1;
  return a.compare(b);
}

size_t plainListing(const std::string &folder, const std::vector<std::string> &patterns) {
  std::vector<std::string> names;
  DIR *dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  while (const dirent *e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0) continue;
      type = S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type != DT_REG) continue;
    for (const std::string &p : patterns)
      if (globMatch(p.c_str(), e->d_name)) {
        names.emplace_back(e->d_name);
        break;
      }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const std::string &a, const std::string &b) { return naturalCompare(a, b) < 0; });
  return names.size();
}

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
// one (as select-all does), the repaint after it not counted.
double selectEachOf(int count) {
  QTemporaryDir dir;
  makeFiles(dir.path(), count);
  rb::FileListBox box(rb::FileListBox::SelectionMode::Extended);
  box.resize(160, 200);
  box.show();
  box.setPath(dir.path());
  int clicks = 0;
  QObject::connect(&box, &rb::FileListBox::Click, &box, [&] { ++clicks; });
  QCoreApplication::processEvents();
  const double ms = msOf([&] {
    for (int i = 0; i < box.ListCount(); ++i) box.setSelected(i, true);
  });
  QCoreApplication::processEvents();
  return ms * 1000.0 / box.ListCount();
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

  rb::FileListBox box(rb::FileListBox::SelectionMode::Extended);
  box.resize(160, 200);
  box.show();
  box.setPattern(pattern);

  // Warm the page cache and both code paths.
  const size_t plainCount = plainListing(folder, patterns);
  box.setPath(dir.path());
  if (size_t(box.ListCount()) != plainCount) {
    std::printf("listings differ: %d against %zu\n", box.ListCount(), plainCount);
    return 1;
  }

  // Lists keep one reading of a folder until the event loop next runs (start-up lists the
  // right folder three times); every measured listing must read the folder.
  const Rounds listing = interleaved(
      MinRounds,
      [&] {
        QCoreApplication::processEvents();
        return msOf([&] { box.setPath(dir.path()); });
      },
      [&] { return msOf([&] { plainListing(folder, patterns); }); });
  std::printf("files: %d, listed: %zu\n", files, plainCount);
  const bool met = reportRounds(qPrintable(QStringLiteral("FileListBox::setPath(\"%1\")").arg(pattern)),
                                "FileListBox", "readdir + match + natural sort", listing, 1.5);

  const double small = selectEachOf(3000), large = selectEachOf(30000);
  std::printf(
      "select each entry by setSelected: %.3f us per call of 3,000, %.3f us per call of 30,000 "
      "(%.2fx; linear: about 1x)\n",
      small, large, large / small);
  return met ? 0 : 2;
}
