// The real program's start, in a process of its own with the environment a test gives
// it (a home folder, a settings folder, a mount), for what must not hang, crash or stay
// silent there. Prints "shown" once the main window is up, "folders|left|right", each
// drive the drive list offers as "drive|name", messages and questions as
// PrintedMessages does, and then:
//   --space ROOT  "space|answered|…", "space|timed out|…": a size asked with a time limit
//   --exit        leaves through the menu's exit and prints "ended" when the program has
#include "PrintedMessages.h"
#include "app/MainFormRenbanker.h"
#include "app/Startup.h"
#include "platform/Volumes.h"
#include "toolkit/DriveListBox.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cerrno>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  const QStringList args = app.arguments();
  rbtest::PrintedMessages messages;
  auto w = rb::StartMainWindow(rb::Seams{messages});
  if (!w) return 3;
  std::printf("shown\nfolders|%s|%s\n", w->Folders1.Path().toUtf8().constData(),
              w->Folders2.Path().toUtf8().constData());
  for (int i = 0; i < w->Drive2->count(); ++i)
    std::printf("drive|%s\n", w->Drive2->itemText(i).toUtf8().constData());
  std::fflush(stdout);
  if (const qsizetype at = args.indexOf(QStringLiteral("--space")); at > 0 && at + 1 < args.size()) {
    QElapsedTimer waited;
    waited.start();
    rb::platform::VolumeSpace space;
    const rb::platform::FileResult r = rb::platform::volumeSpace(args.at(at + 1), 1000, space);
    std::printf("space|%s|%lld ms\n",
                r.ok()                      ? "answered"
                : r.systemCode == ETIMEDOUT ? "timed out"
                                            : "failed",
                static_cast<long long>(waited.elapsed()));
    std::fflush(stdout);
  }
  if (args.contains(QStringLiteral("--exit"))) {
    QTimer::singleShot(0, w.get(), [&] { w->FileEnd->trigger(); });
    QTimer::singleShot(20000, &app, [] {
      std::printf("still open\n");
      std::fflush(stdout);
      std::_Exit(1);
    });
    app.exec();
    std::printf("ended\n");
    std::fflush(stdout);
  }
  return 0;
}
