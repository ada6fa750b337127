// A direct rename on a network share, for scale: an sshd of the benchmark's own on
// 127.0.0.1 serving a temporary folder, mounted with sshfs (tests/SshShare.h), where no
// rename is no-replace and each one is a link and an unlink. The real main window renames
// all but one of a folder's files straight to their new names ("変換", through its
// handler: the plan, the journal with the first block of every file read over the share,
// the renames, the folder flushed, the end written, the list read again), beside a plain
// loop of the same link + unlink calls over the mount on a fresh copy of the same folder,
// in interleaved rounds of one run:                                 target <= 1.3x
//
//   bench_share [files] [rounds]     (default 1000 7, never fewer than 7)
#include "../tests/SshShare.h"
#include "BenchFiles.h"
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"

#include <QApplication>
#include <QDir>
#include <QSignalBlocker>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray oldName(int i) { return "IMG_" + QByteArray::number(i).rightJustified(5, '0') + ".jpg"; }
QByteArray finalName(int number) {
  return "photo" + QByteArray::number(number).rightJustified(5, '0') + ".jpg";
}

// Two fresh folders on the server of `count` pictures of 16 KiB and one more that stays,
// made file by file in turn; their paths through the mount.
std::pair<QString, QString> makeFolders(const rbtest::SshShare &share, const QString &a, const QString &b,
                                        int count) {
  QByteArray picture(16384, '\0');
  for (int i = 0; i < picture.size(); ++i) picture[i] = char((i * 131) ^ (i >> 7));
  for (const QString &f : {a, b}) QDir().mkpath(share.served() + QLatin1Char('/') + f);
  const QByteArray na = QFile::encodeName(share.served() + QLatin1Char('/') + a) + '/';
  const QByteArray nb = QFile::encodeName(share.served() + QLatin1Char('/') + b) + '/';
  for (int i = 0; i <= count; ++i) {
    const QByteArray name = i < count ? oldName(i) : QByteArray("zz_kept.jpg");
    picture[0] = char(i);
    picture[1] = char(i >> 8);
    for (const QByteArray &dir : {na, nb}) benchfiles::writeFile(dir + name, picture, picture.size());
  }
  return {share.path() + QLatin1Char('/') + a, share.path() + QLatin1Char('/') + b};
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int rounds = roundsArgument(argc, argv, 2, MinRounds);
  rbtest::SshShare share;
  if (!share.ok()) {
    std::fprintf(stderr, "no share to measure on: %s\n", qPrintable(share.reason()));
    return 2;
  }

  BenchWindow window;
  auto &w = window.w;
  auto windowRun = [&](const QString &folder) {
    w.SetRightFolder(folder);
    if (w.Files2.ListCount() != count + 1) std::exit(2);
    {
      const QSignalBlocker quiet(w.File2);  // the size display is not what is measured
      for (int i = 0; i < count; ++i) w.Files2.setSelected(i, true);
    }
    w.TextFileHead->setText(QStringLiteral("photo"));
    w.TextKaishibangou->setText(QStringLiteral("1"));
    w.TextKetasu->setText(QStringLiteral("5"));
    QCoreApplication::processEvents();
    return msOf([&] { w.CmdRename->click(); });
  };
  // The same names, linked and unlinked; the folder listed first, as the window's list has
  // it before its run, so both meet the same caches.
  auto plainRun = [&](const QString &folder) {
    const QByteArray dir = QFile::encodeName(folder) + '/';
    if (QDir(folder).entryInfoList(QDir::Files).size() != count + 1) std::exit(2);
    return msOf([&] {
      for (int i = 0; i < count; ++i) {
        const QByteArray from = dir + oldName(i), to = dir + finalName(i + 1);
        if (::link(from.constData(), to.constData()) != 0 || ::unlink(from.constData()) != 0) {
          std::perror("link + unlink over the share");
          std::exit(2);
        }
      }
    });
  };

  {  // warms both paths, and the share's connection
    const auto [a, b] = makeFolders(share, QStringLiteral("warm-a"), QStringLiteral("warm-b"), count);
    windowRun(a);
    plainRun(b);
    w.SetRightFolder(root.path());
  }
  Rounds r;
  for (int i = 0; i < rounds; ++i) {
    const QString tag = QString::number(i);
    const auto [a, b] =
        makeFolders(share, QStringLiteral("window-") + tag, QStringLiteral("plain-") + tag, count);
    r.take([&, a = a] { return windowRun(a); }, [&, b = b] { return plainRun(b); });
    benchfiles::expectFiles(a, QStringLiteral("photo*.jpg"), count);
    benchfiles::expectFiles(b, QStringLiteral("photo*.jpg"), count);
    w.SetRightFolder(root.path());
  }
  std::printf("%d of %d files on an sshfs share of 127.0.0.1, %d interleaved rounds of each side\n", count,
              count + 1, rounds);
  reportRounds("a direct rename, 1 rename per file (link + unlink on the share)", "Renbanker",
               "link + unlink over the mount", r, 1.3);
  return 0;
}
