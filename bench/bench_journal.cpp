// The rename journal's cost, in the real main window, each side by side with the same
// work without it, measured alternately in the same run:
//   every file selected ("変換", two-phase) with the journal against the same run with the
//   journal switched off, on fresh copies of one folder             target <= 1.05x
//   opening 変換のプレビュー for the whole folder against listing the same folder into
//   the file list                                                    target <= 2x
//
//   bench_journal [files] [rounds]     (default 30000 7, never fewer than 7)
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"
#include "rename/FrmPreview.h"
#include "rename/PreviewModel.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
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
  // The window's run, from the click to the handler's end.
  auto windowRun = [&](const QString &folder, bool journal) {
    selectAll(folder);
    window.journal.on = journal;
    const double ms = msOf([&] { w.CmdRename->click(); });
    window.journal.on = true;
    if (w.Files2.ListCount() != count || !QFile::exists(folder + QStringLiteral("/photo00000.jpg")))
      std::exit(2);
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
    journal.take([&] { return windowRun(f[0], true); }, [&] { return windowRun(f[1], false); });

    const std::vector<QString> p = makeFolders(root.path(), {QStringLiteral("preview-") + tag}, count);
    listing(p[0]);  // both sides meet the folder read once before
    preview.take([&] { return previewOpen(p[0]); }, [&] { return listing(p[0]); });
    w.SetRightFolder(root.path());
    for (const QString &done : f) QDir(done).removeRecursively();
    QDir(p[0]).removeRecursively();
  }

  std::printf("%d files, %d interleaved rounds of each side\n", count, rounds);
  reportRounds("every file selected: two-phase, 2 renames per file", "with the journal",
               "journal switched off", journal, 1.05);
  reportRounds("the preview of every file", "preview opened", "folder listed", preview, 2.0);
  return 0;
}
