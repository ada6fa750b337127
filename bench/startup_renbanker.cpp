// Renbanker's start as main does it (the same libraries, the same window and start
// sequence), quitting at the first paint.
#include "FirstPaintQuit.h"
#include "app/Startup.h"
#include "platform/ProcessMemory.h"
#include "toolkit/QtMessageSink.h"

#include <QApplication>

int main(int argc, char **argv) {
  rb::platform::KeepFreedMemory();
  QApplication app(argc, argv);
  rb::PrepareApplication(app);
  FirstPaintQuit quit;
  app.installEventFilter(&quit);
  rb::QtMessageSink messages;
  auto window = rb::StartMainWindow(rb::Seams{messages});
  if (!window) return 1;
  return app.exec();
}
