// Quick copy and move in the real main window (the ">>" buttons of quick mode, timed from
// the click to the handler's end: the pass, its bar and the closing re-read of both lists)
// beside plain tools doing the same work, measured alternately in one run on one disk:
//   copy of 1,000 files of 3 MiB     against cp (and cp with its copies flushed)  <= 1.1x
//   move of 10,000 files, one disk   against a loop of renameat2 calls            <= 1.2x
// The quick copy flushes each file to the disk before it takes its name (so a power cut
// never leaves a torn file where the old one was); plain cp leaves its data in the page
// cache, so the flushed cp is the like-for-like figure, and both are shown.
//
// The program's and the baselines' rounds interleave (the side that goes first alternating),
// at least 7 of each; each comparison prints the median ratio with the lowest and highest.
//
//   bench_quick [rounds] [copies] [moves]     (default 7 1000 10000, never fewer than 7 rounds)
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
#include <vector>

using namespace benchfiles;

namespace {

// Each side starts with the disk's journal written out, so neither pays for the other.
double syncedMsOf(const std::function<void()> &step) {
  ::sync();
  return msOf(step);
}

QByteArray name(int i) { return "IMG_" + QByteArray::number(i).rightJustified(5, '0') + ".jpg"; }

int fileCount(const QString &folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int rounds = roundsArgument(argc, argv, 1, MinRounds);
  const int copies = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int moves = argc > 3 ? std::atoi(argv[3]) : 10000;

  BenchWindow window;
  auto &w = window.w;

  // One pass of the window from `left` into `right`, every listed file selected.
  auto windowPass = [&](const QString &left, const QString &right, bool move, int expected) {
    w.SetLeftFolder(left);
    w.SetRightFolder(right);
    if (w.Files1.ListCount() != expected) die("the left list is not complete");
    {
      const QSignalBlocker quiet(w.File1);
      for (int i = 0; i < expected; ++i) w.Files1.setSelected(i, true);
    }
    QCoreApplication::processEvents();
    const double ms = syncedMsOf([&] { (move ? w.CmdQuiqMove : w.CmdQuiqCopy)->click(); });
    if (w.Files2.ListCount() != fileCount(right) || fileCount(right) < expected)
      die("the pass did not finish");
    return ms;
  };

  const QString src = root.path() + QStringLiteral("/src"), dst = root.path() + QStringLiteral("/dst");
  fresh(src);

  // ---- 1,000 files of 3 MiB ----
  const QByteArray block = randomBlock(3 << 20);
  for (int i = 0; i < copies; ++i) writeFile(native(src + QLatin1Char('/')) + name(i), block, block.size());
  // The window's rounds and both kinds of cp interleave; the window's round is the same
  // for both comparisons.
  std::vector<double> copyOwn, copyCp, copyCpSync;
  const QString all = quoted(src) + QStringLiteral("/*");
  for (int r = 0; r < rounds; ++r) {
    auto own = [&] {
      fresh(dst);
      copyOwn.push_back(windowPass(src, dst, false, copies));
      w.SetRightFolder(root.path());
    };
    if (r % 2) own();
    fresh(dst);
    copyCpSync.push_back(
        syncedMsOf([&] { shell(QStringLiteral("cp %1 %2 && sync -d %2/*").arg(all, quoted(dst))); }));
    fresh(dst);
    copyCp.push_back(syncedMsOf([&] { shell(QStringLiteral("cp %1 %2").arg(all, quoted(dst))); }));
    if (!(r % 2)) own();
  }
  w.SetLeftFolder(root.path());
  fresh(src);
  fresh(dst);

  // ---- 10,000 files moved within one file system: to and fro, each side its own pair ----
  const QString there = root.path() + QStringLiteral("/plain-a"),
                back = root.path() + QStringLiteral("/plain-b");
  fresh(there);
  fresh(back);
  for (int i = 0; i < moves; ++i) {
    writeFile(native(src + QLatin1Char('/')) + name(i), "jpeg", 4);
    writeFile(native(there + QLatin1Char('/')) + name(i), "jpeg", 4);
  }
  Rounds moved;
  for (int r = 0; r < rounds; ++r) {
    const QString from = r % 2 ? dst : src, to = r % 2 ? src : dst;
    const QString plainFrom = r % 2 ? back : there, plainTo = r % 2 ? there : back;
    std::vector<std::pair<QByteArray, QByteArray>> calls;
    for (int i = 0; i < moves; ++i)
      calls.emplace_back(native(plainFrom + QLatin1Char('/')) + name(i),
                         native(plainTo + QLatin1Char('/')) + name(i));
    moved.take([&] { return windowPass(from, to, true, moves); },
               [&] {
                 return syncedMsOf([&] {
                   for (const auto &[a, b] : calls)
                     if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) != 0)
                       die("renameat2 failed");
                 });
               });
    if (fileCount(from) != 0 || fileCount(plainFrom) != 0) die("a move left files behind");
  }

  std::printf("%d interleaved rounds of each side\n\n", rounds);
  reportRounds(qPrintable(QStringLiteral("quick copy of %1 files of 3 MiB").arg(copies)), "Renbanker",
               "cp, then its copies flushed", Rounds{copyOwn, copyCpSync}, 1.1);
  std::printf("  (cp alone, its copies left in the page cache: %.2f ms median, ratio %.3fx)\n",
              median(copyCp), median(Rounds{copyOwn, copyCp}.ratios()));
  reportRounds(qPrintable(QStringLiteral("quick move of %1 files within one file system").arg(moves)),
               "Renbanker", "renameat2 loop", moved, 1.2);
  return 0;
}
