// What the date in the name and the number per day cost a rename, beside the same rename
// without them, in interleaved rounds in the real main window:
//   a rename of camera JPEGs in the order of their dates taken, every file selected (each
//   to its temporary name, then to its final one), with "{YYYY}{MM}{DD}_" as the head and
//   the numbers starting again each day (20240501_00001.jpg), against the same rename with
//   the plain head "photo" and neither                                target <= 1.1x
//
//   bench_datenames [pictures] [rounds]     (default 10000 7)
//
// Both sides rename their own folder of the same pictures in place each round, to the
// names the round before gave them (the dates taken are read once, by a first run of each
// side outside the rounds, and kept by the window as in a session), so what is measured
// is the planning, the journal and the renames.
#include "BenchFiles.h"
#include "BenchHomes.h"
#include "BenchWindow.h"
#include "CameraFolder.h"
#include "Timing.h"
#include "app/MainFormRenbanker.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>

namespace {

// One rename in the window, in date order, every file of `folder` selected; its ms.
double renameAll(rb::MainFormRenbanker &w, const QString &folder, const QString &head, bool fields,
                 int count) {
  if (!w.Bangou->Checked(1)) w.Bangou->Item(1)->trigger();
  if (w.BangouDateFields->isChecked() != fields) w.BangouDateFields->trigger();
  if (w.BangouPerDay->isChecked() != fields) w.BangouPerDay->trigger();
  w.SetRightFolder(folder);
  w.Files2.Refresh();
  if (w.Files2.ListCount() != count) benchfiles::die("the folder does not list every picture");
  QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
  QApplication::sendEvent(w.File2, &selectAll);
  w.TextFileHead->setText(head);
  w.TextKaishibangou->setText(QStringLiteral("1"));
  w.TextKetasu->setText(QStringLiteral("5"));
  QCoreApplication::processEvents();
  const double ms = msOf([&] { w.CmdRename->click(); });
  benchfiles::expectFiles(
      folder, fields ? QStringLiteral("2024????_?????.jpg") : QStringLiteral("photo?????.jpg"), count);
  // The second day numbered from 1 again.
  if (fields && !QFile::exists(folder + QStringLiteral("/20240502_00001.jpg")))
    benchfiles::die("the numbers did not start again on the second day");
  return ms;
}

}  // namespace

int main(int argc, char **argv) {
  const BenchHomes root;
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = roundsArgument(argc, argv, 2, 7);
  constexpr int SecondsApart = 100;  // 10,000 pictures over 12 days

  const QString dated = root.path() + QStringLiteral("/dated"),
                plain = root.path() + QStringLiteral("/plain");
  benchcamera::makeCameraFolder(dated, count, SecondsApart);
  benchcamera::makeCameraFolder(plain, count, SecondsApart);
  BenchWindow window;
  auto &w = window.w;
  const QString fieldsHead = QStringLiteral("{YYYY}{MM}{DD}_"), plainHead = QStringLiteral("photo");
  // The first run of each reads the dates through the readers.
  renameAll(w, dated, fieldsHead, true, count);
  renameAll(w, plain, plainHead, false, count);
  const Rounds renames = interleaved(
      rounds, [&] { return renameAll(w, dated, fieldsHead, true, count); },
      [&] { return renameAll(w, plain, plainHead, false, count); });

  std::printf("%d camera JPEGs taken over %d days, every file selected: 2 renames per file\n", count,
              int((qint64(count) * SecondsApart + 86399) / 86400));
  reportRounds("a rename in the order of the dates taken", "{YYYY}{MM}{DD}_, numbers per day",
               "the plain head photo", renames, 1.1);
  return 0;
}
