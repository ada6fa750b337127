// The real main window renaming a folder the way a user does it: the folder chosen in the
// right pane, every file selected with Ctrl+A, a head and a digit count typed, "変換"
// pressed. Message boxes are printed instead of shown. Prints "listed N" when it is about
// to press, "done" after.
//
//   rename_probe FOLDER [--answer KIND=CAPTION]... [--kill-after N] [--select all|third]
//                [--head TEXT] [--undo | --start-only | --then-undo]
//
// --answer answers every question of KIND (the others get their Esc answer); --kill-after
// ends the process as a kill does (SIGKILL, nothing flushed or cleaned up) right after the
// Nth rename of whatever run comes first: the rename, an undo, a recovery at start.
// --select third selects every third file (a direct run); --head types TEXT as the head
// instead of "photo"; --undo presses ファイル → 元に戻す
// instead of "変換"; --start-only starts (and recovers) and ends; --then-undo presses 元に戻す
// right after the rename, in the same session.
#include "PrintedMessages.h"
#include "RunHooks.h"
#include "app/Startup.h"

#include <QApplication>
#include <QKeyEvent>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  if (argc < 2) return 2;
  rbtest::PrintedMessages messages;
  rbtest::RunHooks runs;
  QString select = QStringLiteral("all"), head = QStringLiteral("photo");
  bool undo = false, startOnly = false, thenUndo = false;
  for (int i = 2; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
    if (arg == QLatin1String("--answer")) {
      messages.answer(value.section(QLatin1Char('='), 0, 0), value.section(QLatin1Char('='), 1));
      ++i;
    } else if (arg == QLatin1String("--kill-after")) {
      const size_t after = size_t(value.toULongLong());
      runs.afterRename = [after](size_t done) {
        if (done == after) std::raise(SIGKILL);
      };
      ++i;
    } else if (arg == QLatin1String("--select")) {
      select = value;
      ++i;
    } else if (arg == QLatin1String("--head")) {
      head = value;
      ++i;
    } else if (arg == QLatin1String("--undo")) {
      undo = true;
    } else if (arg == QLatin1String("--start-only")) {
      startOnly = true;
    } else if (arg == QLatin1String("--then-undo")) {
      thenUndo = true;
    }
  }
  auto w = rb::StartMainWindow(rb::Seams{messages, &runs});
  if (!w) return 3;
  if (startOnly) return 0;
  if (undo) {
    w->FileUndo->trigger();
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
  }
  w->SetRightFolder(QString::fromLocal8Bit(argv[1]));
  if (select == QLatin1String("third")) {
    for (int i = 0; i < w->Files2.ListCount(); i += 3) w->Files2.setSelected(i, true);
  } else {
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(w->File2, &selectAll);
  }
  w->TextFileHead->setText(head);
  w->TextKetasu->setText(QStringLiteral("5"));
  std::printf("listed %d\n", w->Files2.ListCount());
  std::fflush(stdout);
  w->CmdRename->click();
  if (thenUndo) w->FileUndo->trigger();
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
