#include "FirstPaintQuit.h"
#include "app/Startup.h"
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
static QElapsedTimer T;
static void mark(const char*s){ std::fprintf(stderr,"%6.1f ms %s\n", T.nsecsElapsed()/1e6, s);}
int main(int argc, char **argv) {
  T.start();
  QApplication app(argc, argv); mark("app");
  rb::PrepareApplication(app); mark("prepare");
  FirstPaintQuit quit;
  app.installEventFilter(&quit);
  rb::QtMessageSink messages;
  auto window = std::make_unique<rb::MainFormRenbanker>(rb::Seams{messages}); mark("construct");
  window->Form_Load(); mark("load");
  window->show(); mark("show");
  int r= app.exec(); mark("exec");
  window.reset(); mark("destroy");
  return r;
}
