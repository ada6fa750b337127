// The transfers' file calls beside plain tools and loops doing the same work, measured
// alternately in one run on the same disk (a temporary folder):
//   copy of one 1 GiB file              against cp with its copy flushed (and cp)   <= 1.1x
//   copy of 1,000 files of 3 MiB        against cp with its copies flushed (and cp) <= 1.1x
//   move of 10,000 files, one disk      against a loop of renameat2 calls           <= 1.2x
//   delete of 10,000 files into trash   against a loop of the same info files and
//                                       renames (<= 1.5x), and beside it gio trash
// The program's copy is flushed to the disk before it takes its name (so a power cut
// never leaves a torn file); plain cp leaves its data in the page cache, so the flushed
// cp is the like-for-like figure, and both are shown.
//
// Each of the program's figures is given twice: through the whole file operation as the
// standard commands run it (FileOperation::Run: the worker, the checks, the progress
// window), and through the file calls alone.
//
// Every side runs once a round, the rounds interleaved (at least 7), and each comparison
// prints the median of the rounds' ratios with the lowest and highest beside it.
//
//   bench_transfer [rounds] [files]     (default 7 rounds, never fewer; 1000 copies, 10 times
//                                        as many moves)
#include "BenchFiles.h"
#include "BenchHomes.h"
#include "Timing.h"
#include "platform/CopyBatch.h"
#include "platform/FileTransfer.h"
#include "platform/Trash.h"
#include "platform/TrashNames.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/MessageSink.h"
#include "transfer/FileOperation.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

using namespace benchfiles;
using rb::platform::WhenTaken;

namespace {

// Each side starts with the disk's journal written out, so neither pays for the other.
double syncedMsOf(const std::function<void()> &step) {
  ::sync();
  return msOf(step);
}

QByteArray name(const char *stem, int i) {
  return stem + QByteArray::number(i).rightJustified(5, '0') + ".jpg";
}

// One way of doing a scenario's work: made ready (untimed), then run (timed).
struct Side {
  const char *name;
  std::function<void()> prepare, run;
  std::vector<double> ms = {};
};

// Interleaved rounds in which every side runs once, each round starting one side later,
// so no side always meets the disk just after the same other; at least MinRounds.
void measure(std::vector<Side> &sides, int rounds) {
  for (int r = 0; r < std::max(rounds, MinRounds); ++r)
    for (size_t k = 0; k < sides.size(); ++k) {
      Side &side = sides[(k + size_t(r)) % sides.size()];
      side.prepare();
      side.ms.push_back(syncedMsOf(side.run));
    }
}

// The program's sides (the first `own`) against each baseline in the shared report (the
// median of the rounds' own ratios, with the lowest and highest); `targets` holds the
// target against each baseline (0: none, the ratio shown beside).
void report(const QString &title, const std::vector<Side> &sides, size_t own,
            const std::vector<double> &targets) {
  for (size_t o = 0; o < own; ++o)
    for (size_t b = own; b < sides.size(); ++b) {
      const Rounds rounds{sides[o].ms, sides[b].ms};
      const double target = targets[b - own];
      const QString what = QStringLiteral("%1: %2 against %3")
                               .arg(title, QLatin1String(sides[o].name), QLatin1String(sides[b].name));
      if (target > 0) {
        reportRounds(qPrintable(what), sides[o].name, sides[b].name, rounds, target);
        continue;
      }
      std::printf("%s\n  %s %.2f ms, %s %.2f ms (medians): ratio %.3fx, for comparison\n", qPrintable(what),
                  sides[o].name, median(sides[o].ms), sides[b].name, median(sides[b].ms),
                  median(rounds.ratios()));
    }
  std::printf("\n");
}

// The questions of the file operation: the trash question is answered "はい"; any other
// means the measured run went wrong.
class BenchMessages final : public rb::MessageSink {
 public:
  void show(QWidget *, const QString &text, rb::MessageIcon, const QString &) override {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    std::exit(2);
  }
  rb::Reply ask(QWidget *, const rb::Question &q) override {
    if (q.kind != QLatin1String("trash")) {
      std::fprintf(stderr, "unexpected question: %s\n", qPrintable(q.text));
      std::exit(2);
    }
    return {0, rb::Captions::Yes, false};
  }
  rb::NameReply askName(QWidget *, const rb::NameRequest &request) override {
    std::fprintf(stderr, "unexpected name dialog: %s\n", qPrintable(request.title));
    std::exit(2);
  }
};

// What the file operation needs of a window: none to own its windows, the messages above
// (the standard commands show their progress in a window of their own, not on a bar).
class BenchUi final : public rb::JobDelegate {
 public:
  explicit BenchUi(rb::MessageSink &messages) : m_messages(messages) {}
  QWidget *window() const override { return nullptr; }
  rb::MessageSink &messages() const override { return m_messages; }

 private:
  rb::MessageSink &m_messages;
};

// The whole file operation as a standard command runs it: the worker, the checks and the
// questions (none here), the progress window after half a second.
void operation(rb::transfer::OperationKind kind, const QByteArray &folder,
               const std::vector<QByteArray> &names, const QByteArray &to, rb::MessageSink &messages) {
  BenchUi ui(messages);
  rb::transfer::OperationRequest request;
  request.kind = kind;
  request.sourceFolder = QString::fromLocal8Bit(folder);
  request.names = names;
  request.targetFolder = QString::fromLocal8Bit(to);
  rb::transfer::FileOperation run(ui);
  const rb::transfer::OperationResult done = run.Run(request, rb::transfer::OperationOptions::Standard());
  if (!done.started || done.aborted || done.done != int(names.size())) die("FileOperation::Run");
}

}  // namespace

int main(int argc, char **argv) {
  const int rounds = roundsArgument(argc, argv, 1, MinRounds);
  const int manyCopies = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int manyMoves = manyCopies * 10;
  // A third argument runs only the scenarios whose title holds it ("copy", "move", "trash").
  const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  const auto wanted = [&](const QString &title) { return only.isEmpty() || title.contains(only); };
  const BenchHomes root;
  QApplication app(argc, argv);
  const QString src = root.path() + QStringLiteral("/src"), dst = root.path() + QStringLiteral("/dst");
  const QByteArray nsrc = native(src), ndst = native(dst);
  BenchMessages messages;
  std::printf("%d interleaved rounds of every side\n\n", rounds);

  // ---- copies ----
  if (wanted(QStringLiteral("copy"))) {
    const QByteArray block = randomBlock(3 << 20);
    fresh(src);
    writeFile(nsrc + "/big.jpg", block, qint64(1) << 30);
    const auto copySides = [&](const std::vector<QByteArray> &names) {
      const QString all =
          names.size() == 1 ? quoted(src + QStringLiteral("/big.jpg")) : quoted(src) + QStringLiteral("/*");
      const auto clean = [&] { fresh(dst); };
      return std::vector<Side>{
          {"file operation (FileOperation::Run)", clean,
           [&, names] { operation(rb::transfer::OperationKind::Copy, nsrc, names, ndst, messages); }},
          {"file calls (CopyBatch)", clean,
           [&, names] {
             rb::platform::CopyBatch batch;
             auto flush = [&] {
               for (const auto &done : batch.flush())
                 if (!done.result.ok()) die("CopyBatch::flush");
             };
             for (size_t i = 0; i < names.size(); ++i) {
               if (!batch.roomFor(1)) flush();
               if (!batch.add(nsrc + '/' + names[i], ndst + '/' + names[i], WhenTaken::Refuse, int(i)).ok())
                 die("CopyBatch::add");
               if (batch.full()) flush();
             }
             flush();
           }},
          {"cp", clean, [&, all] { shell(QStringLiteral("cp %1 %2").arg(all, quoted(dst))); }},
          {"cp, its copies then flushed (sync -d)", clean,
           [&, all] { shell(QStringLiteral("cp %1 %2 && sync -d %2/*").arg(all, quoted(dst))); }},
      };
    };
    {
      std::vector<Side> sides = copySides({"big.jpg"});
      measure(sides, rounds);
      report(QStringLiteral("copy of one 1 GiB file"), sides, 2, {0, 1.1});
    }
    fresh(src);
    std::vector<QByteArray> copies;
    for (int i = 0; i < manyCopies; ++i) {
      copies.push_back(name("IMG_", i));
      writeFile(nsrc + '/' + copies.back(), block, 3 << 20);
    }
    {
      std::vector<Side> sides = copySides(copies);
      measure(sides, rounds);
      report(QStringLiteral("copy of %1 files of 3 MiB").arg(manyCopies), sides, 2, {0, 1.1});
    }
  }

  // ---- moves within one file system ----
  fresh(src);
  fresh(dst);
  std::vector<QByteArray> moves;
  for (int i = 0; i < manyMoves; ++i) {
    moves.push_back(name("IMG_", i));
    writeFile(nsrc + '/' + moves.back(), "jpeg", 4);
  }
  if (wanted(QStringLiteral("move"))) {
    // Each side moves the files from src to dst; they are put back, untimed, before the next.
    const auto back = [&] {
      for (const QByteArray &n : moves)
        if (::access((ndst + '/' + n).constData(), F_OK) == 0 &&
            ::rename((ndst + '/' + n).constData(), (nsrc + '/' + n).constData()) != 0)
          die("rename back");
    };
    std::vector<Side> sides{
        {"file operation (FileOperation::Run)", back,
         [&] { operation(rb::transfer::OperationKind::Move, nsrc, moves, ndst, messages); }},
        {"file calls (moveFile)", back,
         [&] {
           for (const QByteArray &n : moves)
             if (!rb::platform::moveFile(nsrc + '/' + n, ndst + '/' + n, WhenTaken::Refuse).ok())
               die("moveFile");
         }},
        {"a renameat2 loop", back,
         [&] {
           for (const QByteArray &n : moves)
             if (::renameat2(AT_FDCWD, (nsrc + '/' + n).constData(), AT_FDCWD, (ndst + '/' + n).constData(),
                             RENAME_NOREPLACE) != 0)
               die("renameat2");
         }},
    };
    measure(sides, rounds);
    report(QStringLiteral("move of %1 files within one file system").arg(manyMoves), sides, 2, {1.2});
  }

  // ---- delete into the trash ----
  if (wanted(QStringLiteral("trash"))) {
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    const QString plainTrash = root.path() + QStringLiteral("/plain-trash");
    const auto fill = [&] {
      fresh(src);
      QDir(trash).removeRecursively();
      fresh(plainTrash + QStringLiteral("/files"));
      fresh(plainTrash + QStringLiteral("/info"));
      for (const QByteArray &n : moves) writeFile(nsrc + '/' + n, "jpeg", 4);
    };
    std::vector<Side> sides{
        {"file operation (FileOperation::Run)", fill,
         [&] { operation(rb::transfer::OperationKind::Delete, nsrc, moves, QByteArray(), messages); }},
        {"file calls (Trash::put)", fill,
         [&] {
           rb::platform::Trash t;
           for (const QByteArray &n : moves)
             if (!t.put(nsrc + '/' + n).ok()) die("Trash::put");
         }},
        {"a loop of the same info files and renames", fill,
         [&] {
           const int files =
               ::open(native(plainTrash + QStringLiteral("/files")).constData(), O_RDONLY | O_DIRECTORY);
           const int info =
               ::open(native(plainTrash + QStringLiteral("/info")).constData(), O_RDONLY | O_DIRECTORY);
           for (const QByteArray &n : moves) {
             const QByteArray path = nsrc + '/' + n;
             const std::time_t now = std::time(nullptr);
             std::tm local;
             ::localtime_r(&now, &local);
             char date[32];
             std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
             const QByteArray text = rb::platform::trashInfoText(path, date);
             const int fd = ::openat(info, (n + ".trashinfo").constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
             if (fd < 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size())
               die("info file");
             ::close(fd);
             if (::renameat2(AT_FDCWD, path.constData(), files, n.constData(), RENAME_NOREPLACE) != 0)
               die("renameat2");
           }
           ::close(files);
           ::close(info);
         }},
    };
    const bool haveGio = !QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty();
    if (haveGio)
      sides.push_back({"gio trash", fill, [&] {
                         QStringList args{QStringLiteral("trash")};
                         for (const QByteArray &n : moves)
                           args << src + QLatin1Char('/') + QString::fromLatin1(n);
                         run(QStringLiteral("gio"), args);
                       }});
    measure(sides, rounds);
    report(QStringLiteral("delete of %1 files into the trash").arg(manyMoves), sides, 2, {1.5, 0});
    if (!haveGio) std::printf("(gio is not installed)\n");
  }
  return 0;
}
