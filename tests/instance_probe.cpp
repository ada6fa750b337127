// Starts the program as main does, command line included, but with message boxes printed
// instead of shown, so a test can see what a start says. Prints "started" when a window
// was built, "refused" when not; with RB_PROBE_STAY set it then goes on running and prints
// "right|FOLDER" for the right pane's folder at once and at every change of it.
#include "PrintedMessages.h"
#include "app/Startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
  QString startFolder;
  if (const std::optional<int> ended = rb::AnswerCommandLine(argc, argv, startFolder)) {
    std::printf("ended|%d\n", *ended);
    return *ended;
  }
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  rbtest::PrintedMessages messages;
  auto window = rb::StartMainWindow(rb::Seams{messages}, startFolder);
  std::printf("%s\n", window ? "started" : "refused");
  std::fflush(stdout);
  if (!window || !qEnvironmentVariableIsSet("RB_PROBE_STAY")) return 0;
  QString told;
  const auto tellRight = [&] {
    if (window->Folders2.Path() == told) return;
    told = window->Folders2.Path();
    std::printf("right|%s\n", told.toUtf8().constData());
    std::fflush(stdout);
  };
  QObject::connect(&window->Folders2, &rb::FolderTreeModel::Listed, tellRight);
  tellRight();
  return app.exec();
}
