// The real main window renaming a folder the way a user does it: the folder chosen in the
// right pane, every file selected with Ctrl+A, a head and a digit count typed, "変換"
// pressed. Message boxes are printed instead of shown. Prints "listed N" when it is about
// to press, "done" after.
#include "PrintedMessages.h"
#include "app/Startup.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  if (argc < 2) return 2;
  rbtest::PrintedMessages messages;
  auto w = rb::StartMainWindow(rb::Seams{messages});
  if (!w) return 3;
  w->Dir2->setPath(QString::fromLocal8Bit(argv[1]));
  QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
  QApplication::sendEvent(w->File2, &selectAll);
  w->TextFileHead->setText(QStringLiteral("photo"));
  w->TextKetasu->setText(QStringLiteral("5"));
  std::printf("listed %d\n", w->File2->ListCount());
  std::fflush(stdout);
  w->CmdRename->click();
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
