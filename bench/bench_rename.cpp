// The batch rename in the real main window ("変換", through its handler: the plan read from
// the window, one yield per numbered file, the notice past 50, the closing re-read of the
// list), each beside a plain loop of the same renameat2 calls on a fresh copy of the same
// folder, measured alternately in the same run:
//   every file selected: 2 x files renames (temporary, then final)    target <= 1.2x
//   a third selected:     files / 3 renames, straight to final names   target <= 1.2x
//
//   bench_rename [files] [rounds]     (default 30000 7, never fewer than 7)
#include "BenchFiles.h"
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"
#include "rename/FrmHenkancyu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Counts the notice's appearances.
class NoticeCount : public QObject {
 public:
  NoticeCount() { qApp->installEventFilter(this); }
  int shows = 0;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Show && qobject_cast<rb::rename::FrmHenkancyu *>(o)) ++shows;
    return false;
  }
};

// Each side starts with the disk's journal written out, so neither pays for the other's
// metadata.
QByteArray oldName(int i) { return "IMG_" + QByteArray::number(i).rightJustified(5, '0') + ".jpg"; }
QByteArray temporaryName(int i) {
  return "IMG_" + QByteArray::number(i).rightJustified(5, '0') + "z0temp.jpg";
}
QByteArray finalName(int number) {
  return "photo" + QByteArray::number(number).rightJustified(5, '0') + ".jpg";
}

// Two fresh folders of the same `count` small pictures, made file by file in turn, so
// neither lies warmer or better placed on the disk than the other.
std::pair<QString, QString> makeFolders(const QString &root, const QString &a, const QString &b, int count) {
  std::pair<QString, QString> folders{root + QLatin1Char('/') + a, root + QLatin1Char('/') + b};
  for (const QString &f : {folders.first, folders.second}) QDir().mkpath(f);
  const QByteArray na = QFile::encodeName(folders.first) + '/', nb = QFile::encodeName(folders.second) + '/';
  for (int i = 0; i < count; ++i) {
    for (const QByteArray &dir : {na, nb}) {
      const int fd = ::open((dir + oldName(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0 || ::write(fd, "jpeg", 4) != 4) std::exit(2);
      ::close(fd);
    }
  }
  return folders;
}

// The baselines: full paths formed beforehand, nothing but the calls.
struct PlainRun {
  std::vector<std::pair<QByteArray, QByteArray>> calls;
  void run() const {
    for (const auto &c : calls) benchfiles::renameNoReplace(c.first, c.second);
  }
};

PlainRun plainAll(const QString &folder, int count) {
  const QByteArray dir = QFile::encodeName(folder) + '/';
  PlainRun p;
  for (int i = 0; i < count; ++i) p.calls.emplace_back(dir + oldName(i), dir + temporaryName(i));
  for (int i = 0; i < count; ++i) p.calls.emplace_back(dir + temporaryName(i), dir + finalName(i));
  return p;
}

PlainRun plainThird(const QString &folder, int count) {
  const QByteArray dir = QFile::encodeName(folder) + '/';
  PlainRun p;
  int number = 0;
  for (int i = 0; i < count; i += 3) p.calls.emplace_back(dir + oldName(i), dir + finalName(number++));
  return p;
}

void expectFinal(const QString &folder, int expectedFinals) {
  const QStringList finals = QDir(folder).entryList({QStringLiteral("photo*.jpg")}, QDir::Files);
  if (finals.size() != expectedFinals) {
    std::fprintf(stderr, "%s holds %d final names, not %d\n", qPrintable(folder), int(finals.size()),
                 expectedFinals);
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int count = argc > 1 ? std::atoi(argv[1]) : 30000;
  const int rounds = roundsArgument(argc, argv, 2, MinRounds);

  BenchWindow window;
  auto &w = window.w;
  NoticeCount notice;

  // The window's run on `folder`, timed from the click to the handler's end.
  auto windowRun = [&](const QString &folder, bool all) {
    w.Dir2->setPath(folder);
    if (w.File2->ListCount() != count) std::exit(2);
    if (all) {
      QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
      QApplication::sendEvent(w.File2, &selectAll);
    } else {
      const QSignalBlocker quiet(w.File2);  // the size display is not what is measured
      for (int i = 0; i < count; i += 3) w.File2->setSelected(i, true);
    }
    w.TextFileHead->setText(QStringLiteral("photo"));
    // From 0: 30,000 numbers end at 29999, so the next start, 30000, is still in the bar's range.
    w.TextKaishibangou->setText(QStringLiteral("0"));
    w.TextKetasu->setText(QStringLiteral("5"));
    QCoreApplication::processEvents();
    const int showsBefore = notice.shows;
    const double ms = msOf([&] { w.CmdRename->click(); });
    if (notice.shows == showsBefore || w.FrmHenkancyu.window()) {
      std::fprintf(stderr, "the notice was not shown and unloaded\n");
      std::exit(2);
    }
    if (w.File2->ListCount() != count) std::exit(2);
    return ms;
  };

  Rounds all, third;
  for (int r = 0; r < rounds; ++r) {
    // Fresh folders under new names each time, so the window's lists always move.
    const QString tag = QString::number(r);
    const auto [a, b] = makeFolders(root.path(), QStringLiteral("window-all-") + tag,
                                    QStringLiteral("plain-all-") + tag, count);
    const PlainRun plainAllRun = plainAll(b, count);
    all.take([&] { return windowRun(a, true); }, [&] { return msOf([&] { plainAllRun.run(); }); });
    expectFinal(a, count);
    expectFinal(b, count);

    const auto [c, d] = makeFolders(root.path(), QStringLiteral("window-third-") + tag,
                                    QStringLiteral("plain-third-") + tag, count);
    const PlainRun plainThirdRun = plainThird(d, count);
    third.take([&] { return windowRun(c, false); }, [&] { return msOf([&] { plainThirdRun.run(); }); });
    expectFinal(c, (count + 2) / 3);
    expectFinal(d, (count + 2) / 3);
    w.Dir2->setPath(root.path());
    for (const QString &done : {a, b, c, d}) QDir(done).removeRecursively();
  }

  std::printf("%d files, %d interleaved rounds of each side; the notice shown in every run\n", count, rounds);
  reportRounds("every file selected: two-phase, 2 renames per file", "Renbanker", "renameat2 loop", all, 1.2);
  reportRounds("a third selected: direct, 1 rename per selected file", "Renbanker", "renameat2 loop", third,
               1.2);
  return 0;
}
