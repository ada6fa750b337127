// The transfers' file calls beside plain tools and loops doing the same work, measured
// alternately in one run on the same disk (a temporary folder):
//   copy of one 1 GiB file              against cp (and cp with its copy flushed)  <= 1.1x
//   copy of 1,000 files of 3 MiB        against cp (and cp with its copies flushed) <= 1.1x
//   move of 10,000 files, one disk      against a loop of renameat2 calls           <= 1.2x
//   delete of 10,000 files into trash   against a loop of the same info files and
//                                       renames (<= 1.5x), and beside it gio trash
// The program's copy is flushed to the disk before it takes its name (so a power cut
// never leaves a torn file); plain cp leaves its data in the page cache, so the flushed
// cp is the like-for-like figure, and both are shown.
//
//   bench_transfer [rounds] [files]     (default 3 rounds; 1000 / 10000 files)
#include "platform/CopyBatch.h"
#include "platform/FileTransfer.h"
#include "platform/Trash.h"
#include "platform/TrashNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

using rb::platform::WhenTaken;

namespace {

[[noreturn]] void die(const char *what) {
  std::perror(what);
  std::exit(2);
}

// Each side starts with the disk's journal written out, so neither pays for the other.
double msOf(const std::function<void()> &step) {
  ::sync();
  QElapsedTimer t;
  t.start();
  step();
  return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

QByteArray native(const QString &path) { return QFile::encodeName(path); }

void writeFile(const QByteArray &path, const QByteArray &block, qint64 size) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) die("open");
  for (qint64 done = 0; done < size;) {
    const qint64 n = qMin<qint64>(block.size(), size - done);
    if (::write(fd, block.constData(), size_t(n)) != n) die("write");
    done += n;
  }
  ::close(fd);
}

QByteArray randomBlock(qint64 size) {
  QByteArray block(size, Qt::Uninitialized);
  QRandomGenerator gen(1);
  for (qsizetype i = 0; i + 4 <= block.size(); i += 4) {
    const quint32 v = gen.generate();
    std::memcpy(block.data() + i, &v, 4);
  }
  return block;
}

QByteArray name(const char *stem, int i) {
  return stem + QByteArray::number(i).rightJustified(5, '0') + ".jpg";
}

void run(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "%s failed\n", qPrintable(program));
    std::exit(2);
  }
}

void shell(const QString &script) { run(QStringLiteral("sh"), {QStringLiteral("-c"), script}); }

QString quoted(const QString &path) { return QLatin1Char('\'') + path + QLatin1Char('\''); }

void fresh(const QString &folder) {
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) die("mkpath");
}

struct Row {
  const char *what;
  const char *baseline;
  double target;  // 0: shown, no target
  std::vector<double> own, plain;
};

void report(const Row &row) {
  std::vector<double> ratios;
  for (size_t i = 0; i < row.own.size(); ++i) ratios.push_back(row.own[i] / row.plain[i]);
  const double ratio = median(ratios);
  std::printf("  against %-42s %9.1f ms   ratio %.2fx", row.baseline, median(row.plain), ratio);
  if (row.target > 0)
    std::printf("   target <= %.1fx: %s", row.target, ratio <= row.target ? "met" : "NOT met");
  std::printf("\n");
}

void header(const char *what, const std::vector<double> &own) {
  std::printf("%s\n  Renbanker %50.1f ms   rounds:", what, median(own));
  for (double ms : own) std::printf(" %.0f", ms);
  std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int manyCopies = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int manyMoves = argc > 2 ? std::atoi(argv[2]) * 10 : 10000;
  QTemporaryDir root;
  qputenv("XDG_DATA_HOME", native(root.path() + QStringLiteral("/data")));
  const QString src = root.path() + QStringLiteral("/src"), dst = root.path() + QStringLiteral("/dst");
  QDir().mkpath(src);

  // ---- one 1 GiB file ----
  const QByteArray block = randomBlock(3 << 20);
  writeFile(native(src + QStringLiteral("/big.jpg")), block, qint64(1) << 30);
  Row bigCp{"", "cp", 1.1, {}, {}}, bigCpSync{"", "cp, then its copy flushed (sync -d)", 1.1, {}, {}};
  std::vector<double> bigOwn;
  for (int r = 0; r < rounds; ++r) {
    auto own = [&] {
      fresh(dst);
      bigOwn.push_back(msOf([&] {
        if (!rb::platform::copyFile(native(src + QStringLiteral("/big.jpg")),
                                    native(dst + QStringLiteral("/big.jpg")), WhenTaken::Refuse)
                 .ok())
          die("copyFile");
      }));
    };
    if (r % 2) own();
    fresh(dst);
    bigCp.plain.push_back(msOf([&] { run(QStringLiteral("cp"), {src + QStringLiteral("/big.jpg"), dst}); }));
    fresh(dst);
    bigCpSync.plain.push_back(msOf([&] {
      shell(QStringLiteral("cp %1 %2 && sync -d %2/big.jpg")
                .arg(quoted(src + QStringLiteral("/big.jpg")), quoted(dst)));
    }));
    if (!(r % 2)) own();
  }
  bigCp.own = bigCpSync.own = bigOwn;
  QFile::remove(src + QStringLiteral("/big.jpg"));

  // ---- 1,000 files of 3 MiB ----
  for (int i = 0; i < manyCopies; ++i)
    writeFile(native(src + QLatin1Char('/')) + name("IMG_", i), block, 3 << 20);
  Row manyCp{"", "cp", 1.1, {}, {}}, manyCpSync{"", "cp, then its copies flushed (sync -d)", 1.1, {}, {}};
  std::vector<double> manyOwn;
  const QString all = quoted(src) + QStringLiteral("/*");
  for (int r = 0; r < rounds; ++r) {
    auto own = [&] {
      fresh(dst);
      manyOwn.push_back(msOf([&] {
        // As the file operation copies a list: in batches flushed together.
        const QByteArray from = native(src) + '/', to = native(dst) + '/';
        rb::platform::CopyBatch batch;
        auto flush = [&] {
          for (const auto &done : batch.flush())
            if (!done.result.ok()) die("CopyBatch::flush");
        };
        for (int i = 0; i < manyCopies; ++i) {
          if (!batch.add(from + name("IMG_", i), to + name("IMG_", i), WhenTaken::Refuse, i).ok())
            die("CopyBatch::add");
          if (batch.full()) flush();
        }
        flush();
      }));
    };
    if (r % 2) own();
    fresh(dst);
    manyCp.plain.push_back(msOf([&] { shell(QStringLiteral("cp %1 %2").arg(all, quoted(dst))); }));
    fresh(dst);
    manyCpSync.plain.push_back(
        msOf([&] { shell(QStringLiteral("cp %1 %2 && sync -d %2/*").arg(all, quoted(dst))); }));
    if (!(r % 2)) own();
  }
  manyCp.own = manyCpSync.own = manyOwn;
  fresh(src);
  fresh(dst);

  // ---- move of 10,000 files within one disk: to and fro, each side one way ----
  for (int i = 0; i < manyMoves; ++i) writeFile(native(src + QLatin1Char('/')) + name("IMG_", i), "jpeg", 4);
  Row move{"", "a renameat2 loop", 1.2, {}, {}};
  {
    std::vector<std::pair<QByteArray, QByteArray>> there, back;
    for (int i = 0; i < manyMoves; ++i) {
      there.emplace_back(native(src) + '/' + name("IMG_", i), native(dst) + '/' + name("IMG_", i));
      back.emplace_back(there.back().second, there.back().first);
    }
    auto own = [&](const auto &pairs) {
      move.own.push_back(msOf([&] {
        for (const auto &[from, to] : pairs)
          if (!rb::platform::moveFile(from, to, WhenTaken::Refuse).ok()) die("moveFile");
      }));
    };
    auto plain = [&](const auto &pairs) {
      move.plain.push_back(msOf([&] {
        for (const auto &[from, to] : pairs)
          if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
            die("renameat2");
      }));
    };
    for (int r = 0; r < rounds; ++r) {
      if (r % 2) {
        plain(there);
        own(back);
      } else {
        own(there);
        plain(back);
      }
    }
  }
  fresh(src);
  fresh(dst);

  // ---- delete of 10,000 files into the trash ----
  const QString trash = root.path() + QStringLiteral("/data/Trash");
  const QString plainTrash = root.path() + QStringLiteral("/plain-trash");
  Row trashLoop{"", "a loop of the same info files and renames", 1.5, {}, {}};
  Row trashGio{"", "gio trash", 0, {}, {}};
  const bool haveGio = !QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty();
  auto fill = [&] {
    fresh(src);
    for (int i = 0; i < manyMoves; ++i)
      writeFile(native(src + QLatin1Char('/')) + name("IMG_", i), "jpeg", 4);
  };
  for (int r = 0; r < rounds; ++r) {
    auto own = [&] {
      fill();
      QDir(trash).removeRecursively();
      trashLoop.own.push_back(msOf([&] {
        rb::platform::Trash t;
        const QByteArray from = native(src) + '/';
        for (int i = 0; i < manyMoves; ++i)
          if (!t.put(from + name("IMG_", i)).ok()) die("Trash::put");
      }));
    };
    if (r % 2) own();
    fill();
    fresh(plainTrash + QStringLiteral("/files"));
    fresh(plainTrash + QStringLiteral("/info"));
    trashLoop.plain.push_back(msOf([&] {
      const int files =
          ::open(native(plainTrash + QStringLiteral("/files")).constData(), O_RDONLY | O_DIRECTORY);
      const int info =
          ::open(native(plainTrash + QStringLiteral("/info")).constData(), O_RDONLY | O_DIRECTORY);
      const QByteArray from = native(src) + '/';
      for (int i = 0; i < manyMoves; ++i) {
        const QByteArray n = name("IMG_", i), path = from + n;
        const std::time_t now = std::time(nullptr);
        std::tm local;
        ::localtime_r(&now, &local);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
        const QByteArray text = rb::platform::trashInfoText(path, date);
        const int fd =
            ::openat(info, (n + ".trashinfo").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size()) die("info file");
        ::close(fd);
        if (::renameat2(AT_FDCWD, path.constData(), files, n.constData(), RENAME_NOREPLACE) != 0)
          die("renameat2");
      }
      ::close(files);
      ::close(info);
    }));
    if (haveGio) {
      fill();
      QDir(trash).removeRecursively();
      QStringList args{QStringLiteral("trash")};
      for (int i = 0; i < manyMoves; ++i)
        args << src + QLatin1Char('/') + QString::fromLatin1(name("IMG_", i));
      trashGio.plain.push_back(msOf([&] { run(QStringLiteral("gio"), args); }));
      if (!QDir(src).isEmpty()) std::fprintf(stderr, "gio trash left files behind\n");
    }
    if (!(r % 2)) own();
  }
  trashGio.own = trashLoop.own;

  std::printf("median of %d rounds; ratio = median of each round's Renbanker / baseline\n\n", rounds);
  header("copy of one 1 GiB file", bigOwn);
  report(bigCp);
  report(bigCpSync);
  header(qPrintable(QStringLiteral("copy of %1 files of 3 MiB").arg(manyCopies)), manyOwn);
  report(manyCp);
  report(manyCpSync);
  header(qPrintable(QStringLiteral("move of %1 files within one file system").arg(manyMoves)), move.own);
  report(move);
  header(qPrintable(QStringLiteral("delete of %1 files into the trash").arg(manyMoves)), trashLoop.own);
  report(trashLoop);
  if (haveGio)
    report(trashGio);
  else
    std::printf("  (gio is not installed)\n");
  return 0;
}
