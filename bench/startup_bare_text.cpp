// The baseline of the start-up benchmark: a bare Qt Widgets window with one Japanese
// caption, in the program's font set-up (the same face looked up the same way), quitting
// at its first paint. It pays for the font database and for drawing text, as any window
// with captions does.
#include "FirstPaintQuit.h"
#include "toolkit/ProgramFont.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setFont(rb::ProgramFont(9));
  FirstPaintQuit quit;
  app.installEventFilter(&quit);
  QLabel window(QStringLiteral("変換中！　しばらくお待ち下さい　ファイル名：Renbanker"));
  window.resize(451, 390);
  window.show();
  return app.exec();
}
