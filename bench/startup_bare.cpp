// The baseline of the start-up benchmark: a bare Qt Widgets program that shows one
// window and quits at its first paint.
#include "FirstPaintQuit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  FirstPaintQuit quit;
  app.installEventFilter(&quit);
  QWidget window;
  window.resize(451, 390);
  window.show();
  return app.exec();
}
