// The rename journal's cost and the preview, each side by side with the same work without
// it, measured alternately in the same run:
//   the renames of a two-phase run of every file with its journal (each file recorded with
//   its identity, the record written to the disk before the first rename and ended after
//   the last, through JournalStore as a run keeps it) against the same renames alone, on
//   fresh copies of one folder                                        target <= 1.05x
//   opening 変換のプレビュー in the real main window for the whole folder against listing
//   the same folder into the file list                                target <= 1.3x
//
//   bench_journal [files] [rounds]     (default 30000 7, never fewer than 7)
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"
#include "platform/FolderHandle.h"
#include "rename/FrmPreview.h"
#include "rename/JournalRecord.h"
#include "rename/PreviewModel.h"
#include "rename/RenamePlan.h"
#include "rename/RunJournal.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

QByteArray oldName(int i) { return "IMG_" + QByteArray::number(i).rightJustified(5, '0') + ".jpg"; }

// Fresh folders of the same `count` small pictures, made file by file in turn, so none
// lies warmer or better placed on the disk than the others.
std::vector<QString> makeFolders(const QString &root, const QStringList &names, int count) {
  std::vector<QString> folders;
  std::vector<QByteArray> natives;
  for (const QString &n : names) {
    folders.push_back(root + QLatin1Char('/') + n);
    QDir().mkpath(folders.back());
    natives.push_back(QFile::encodeName(folders.back()) + '/');
  }
  for (int i = 0; i < count; ++i) {
    for (const QByteArray &dir : natives) {
      const int fd = ::open((dir + oldName(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0 || ::write(fd, "jpeg", 4) != 4) std::exit(2);
      ::close(fd);
    }
  }
  ::sync();  // neither side pays for the other's files reaching the disk
  return folders;
}

// The run that 変換 makes of every file of `folder`, planned (untimed), then carried out
// with its journal or without: each step one rename in the folder held open.
double journalRun(const QString &folder, int count, bool journal) {
  rb::platform::FolderHandle handle;
  if (!handle.open(folder).ok()) std::exit(2);
  rb::rename::RenameRequest request;
  request.head = QStringLiteral("photo");
  request.startText = QStringLiteral("0");
  request.digitText = QStringLiteral("5");
  request.extension = QStringLiteral(".jpg");
  request.folder = folder;
  request.rules = handle.nameRules();
  if (!handle.readNames(request.entries).ok()) std::exit(2);
  std::vector<QByteArray> names;
  for (const rb::platform::NamedEntry &e : request.entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  for (const QByteArray &n : names) request.files.push_back({QFile::decodeName(n), true, n});
  const rb::rename::RenamePlan plan = rb::rename::PlanRename(request);
  if (plan.refused || plan.steps.size() != size_t(2 * count)) std::exit(2);
  const auto total = quint32(plan.steps.size());
  return msOf([&] {
    rb::rename::JournalRecord record;
    std::optional<rb::rename::RunJournal> kept;
    if (journal) {
      record = rb::rename::RecordRun(plan, request, handle);
      kept.emplace(record, handle);
    }
    for (const rb::rename::RenameStep &step : plan.steps)
      if (!handle.renameNoReplace(step.nativeFrom, step.nativeTo).ok()) std::exit(2);
    if (kept) kept->Done({false, total, total});
  });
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
  w.Form_Shown();
  QCoreApplication::processEvents();

  auto selectAll = [&](const QString &folder) {
    w.SetRightFolder(folder);
    if (w.Files2.ListCount() != count) std::exit(2);
    QKeyEvent keys(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(w.File2, &keys);
    w.TextFileHead->setText(QStringLiteral("photo"));
    // From 0: 30,000 numbers end at 29999, so the next start, 30000, is in the bar's range.
    w.TextKaishibangou->setText(QStringLiteral("0"));
    w.TextKetasu->setText(QStringLiteral("5"));
    QCoreApplication::processEvents();
  };
  // The run with its journal or without, the folder then checked.
  auto run = [&](const QString &folder, bool journal) {
    const double ms = journalRun(folder, count, journal);
    if (!QFile::exists(folder + QStringLiteral("/photo00000.jpg"))) std::exit(2);
    return ms;
  };
  // From the menu to the preview drawn once; and the same folder listed and drawn.
  auto previewOpen = [&](const QString &folder) {
    selectAll(folder);
    rb::rename::FrmPreview *preview = nullptr;
    const double ms = msOf([&] {
      w.FilePreview->trigger();
      preview = w.findChild<rb::rename::FrmPreview *>();
      if (preview) preview->repaint();
    });
    if (!preview || preview->model().rowCount() != count || !preview->CmdHenkan->isEnabled()) std::exit(2);
    delete preview;
    return ms;
  };
  auto listing = [&](const QString &folder) {
    w.SetRightFolder(QDir::rootPath());
    QCoreApplication::processEvents();
    return msOf([&] {
      w.Files2.setPath(folder);
      w.File2->repaint();
    });
  };

  Rounds journal, preview;
  for (int r = 0; r < rounds; ++r) {
    const QString tag = QString::number(r);
    const std::vector<QString> f =
        makeFolders(root.path(), {QStringLiteral("journal-") + tag, QStringLiteral("none-") + tag}, count);
    journal.take([&] { return run(f[0], true); }, [&] { return run(f[1], false); });

    const std::vector<QString> p = makeFolders(root.path(), {QStringLiteral("preview-") + tag}, count);
    listing(p[0]);  // both sides meet the folder read once before
    preview.take([&] { return previewOpen(p[0]); }, [&] { return listing(p[0]); });
    w.SetRightFolder(root.path());
    for (const QString &done : f) QDir(done).removeRecursively();
    QDir(p[0]).removeRecursively();
  }

  std::printf("%d files, %d interleaved rounds of each side\n", count, rounds);
  reportRounds("every file selected: two-phase, 2 renames per file", "renames with the journal",
               "the renames alone", journal, 1.05);
  reportRounds("the preview of every file", "preview opened", "folder listed", preview, 1.3);
  return 0;
}
