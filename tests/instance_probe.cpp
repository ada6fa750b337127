// Starts the program as main does, but with message boxes printed instead of shown,
// so a test can see what a second start says. Prints "started" when a window was built.
#include "PrintedMessages.h"
#include "app/Startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  rbtest::PrintedMessages messages;
  auto window = rb::StartMainWindow(rb::Seams{messages});
  std::printf("%s\n", window ? "started" : "refused");
  std::fflush(stdout);
  return 0;
}
