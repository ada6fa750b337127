// The batch rename in the real main window ("変換", through its handler: the plan read from
// the window, its journal written before the first rename and ended after the last, the
// yields, the notice past 50, the closing re-read of the list), each beside the same work
// done plainly on a fresh copy of the same folder, in interleaved rounds of one run: one
// durable write of a file of the journal's size (write, fdatasync, rename, fsync of the
// folder), the same renameat2 calls, the renamed folder flushed (fsync) as a run must
// before its end is written, and one listing of the folder afterwards as the list shows
// it (readdir, the list's patterns, natural order; PlainListing.h): the floor of the run.
//   every file selected: 2 x files renames (temporary, then final)    target <= 1.1x
//   a third selected:     files / 3 renames, straight to final names   target <= 1.1x
// It prints beside them the longest the window waited for the event loop during a run.
//
//   bench_rename [files] [rounds]     (default 30000 7, never fewer than 7)
#include "BenchFiles.h"
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "PlainListing.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"
#include "platform/StateFiles.h"
#include "rename/FrmHenkancyu.h"
#include "rename/JournalStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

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

// A file of `bytes` bytes written as the journal is: to a temporary name, its data flushed,
// renamed into place, the folder flushed.
void writeDurably(const QByteArray &path, const QByteArray &data) {
  const QByteArray temporary = path + ".new";
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, data.constData(), size_t(data.size())) != data.size() || ::fdatasync(fd) != 0) {
    std::perror("journal-sized write");
    std::exit(2);
  }
  ::close(fd);
  if (::rename(temporary.constData(), path.constData()) != 0) std::exit(2);
  const int dir =
      ::open(path.left(path.lastIndexOf('/') + 1).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) std::exit(2);
  ::close(dir);
}

// The baselines: full paths formed beforehand, nothing but the calls.
struct PlainRun {
  QByteArray folder;
  std::vector<std::pair<QByteArray, QByteArray>> calls;
  QByteArray journalPath, journal;
  void run() const {
    writeDurably(journalPath, journal);
    for (const auto &c : calls) benchfiles::renameNoReplace(c.first, c.second);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) std::exit(2);
    ::close(dir);
    plain::plainListing(folder.toStdString(), {"*.jpg", "*jpeg"});  // as the right-hand list shows it
  }
};

// Where the baseline writes its journal-sized file: beside the program's journals, under
// a name they do not take for one.
QByteArray plainJournalPath() {
  return QFile::encodeName(rb::platform::stateFolder()) + "/plain-baseline.bin";
}

PlainRun plainAll(const QString &folder, int count) {
  const QByteArray dir = QFile::encodeName(folder) + '/';
  PlainRun p{dir, {}, plainJournalPath(), {}};
  for (int i = 0; i < count; ++i) p.calls.emplace_back(dir + oldName(i), dir + temporaryName(i));
  for (int i = 0; i < count; ++i) p.calls.emplace_back(dir + temporaryName(i), dir + finalName(i));
  return p;
}

PlainRun plainThird(const QString &folder, int count) {
  const QByteArray dir = QFile::encodeName(folder) + '/';
  PlainRun p{dir, {}, plainJournalPath(), {}};
  int number = 0;
  for (int i = 0; i < count; i += 3) p.calls.emplace_back(dir + oldName(i), dir + finalName(number++));
  return p;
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
  double longestWait = 0;  // for the event loop, during a run of the window

  // The window's run on `folder`, timed from the click to the handler's end.
  auto windowRun = [&](const QString &folder, bool all) {
    w.SetRightFolder(folder);
    if (w.Files2.ListCount() != count) std::exit(2);
    if (all) {
      QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
      QApplication::sendEvent(w.File2, &selectAll);
    } else {
      const QSignalBlocker quiet(w.File2);  // the size display is not what is measured
      for (int i = 0; i < count; i += 3) w.Files2.setSelected(i, true);
    }
    w.TextFileHead->setText(QStringLiteral("photo"));
    // From 0: 30,000 numbers end at 29999, so the next start, 30000, is still in the bar's range.
    w.TextKaishibangou->setText(QStringLiteral("0"));
    w.TextKetasu->setText(QStringLiteral("5"));
    QCoreApplication::processEvents();
    const int showsBefore = notice.shows;
    QElapsedTimer sinceVisit;
    QTimer visit;
    visit.setInterval(0);
    QObject::connect(&visit, &QTimer::timeout, [&] {
      if (sinceVisit.isValid()) longestWait = std::max(longestWait, double(sinceVisit.nsecsElapsed()) / 1e6);
      sinceVisit.start();
    });
    visit.start();
    const double ms = msOf([&] { w.CmdRename->click(); });
    visit.stop();
    if (notice.shows == showsBefore || w.FrmHenkancyu.window()) {
      std::fprintf(stderr, "the notice was not shown and unloaded\n");
      std::exit(2);
    }
    if (w.Files2.ListCount() != count) std::exit(2);
    return ms;
  };

  // The size of the journal each kind of run writes, from one run of each before the
  // measured rounds (which also warms both code paths).
  QByteArray allJournal, thirdJournal;
  for (const bool everyFile : {true, false}) {
    const auto [a, b] = makeFolders(root.path(), QStringLiteral("warm-a"), QStringLiteral("warm-b"), count);
    windowRun(a, everyFile);
    const std::vector<rb::rename::JournalStore::Listed> journals = rb::rename::JournalStore::List();
    if (journals.empty()) std::exit(2);
    (everyFile ? allJournal : thirdJournal) = QByteArray(QFileInfo(journals.back().path).size(), 'j');
    w.SetRightFolder(root.path());
    for (const QString &done : {a, b}) QDir(done).removeRecursively();
  }
  longestWait = 0;

  Rounds all, third;
  for (int r = 0; r < rounds; ++r) {
    // Fresh folders under new names each time, so the window's lists always move.
    const QString tag = QString::number(r);
    const auto [a, b] = makeFolders(root.path(), QStringLiteral("window-all-") + tag,
                                    QStringLiteral("plain-all-") + tag, count);
    PlainRun plainAllRun = plainAll(b, count);
    plainAllRun.journal = allJournal;
    all.take([&] { return windowRun(a, true); }, [&] { return msOf([&] { plainAllRun.run(); }); });
    benchfiles::expectFiles(a, QStringLiteral("photo*.jpg"), count);
    benchfiles::expectFiles(b, QStringLiteral("photo*.jpg"), count);

    const auto [c, d] = makeFolders(root.path(), QStringLiteral("window-third-") + tag,
                                    QStringLiteral("plain-third-") + tag, count);
    PlainRun plainThirdRun = plainThird(d, count);
    plainThirdRun.journal = thirdJournal;
    third.take([&] { return windowRun(c, false); }, [&] { return msOf([&] { plainThirdRun.run(); }); });
    benchfiles::expectFiles(c, QStringLiteral("photo*.jpg"), (count + 2) / 3);
    benchfiles::expectFiles(d, QStringLiteral("photo*.jpg"), (count + 2) / 3);
    w.SetRightFolder(root.path());
    for (const QString &done : {a, b, c, d}) QDir(done).removeRecursively();
  }

  std::printf("%d files, %d interleaved rounds of each side; the notice shown in every run\n", count, rounds);
  std::printf("journal written: %lld bytes (every file), %lld bytes (a third)\n", qint64(allJournal.size()),
              qint64(thirdJournal.size()));
  reportRounds("every file selected: two-phase, 2 renames per file", "Renbanker",
               "renames, flush, listing, journal", all, 1.1);
  reportRounds("a third selected: direct, 1 rename per selected file", "Renbanker",
               "renames, flush, listing, journal", third, 1.1);
  std::printf("the longest the window waited for the event loop during a run: %.1f ms\n", longestWait);
  return 0;
}
