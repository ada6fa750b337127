// A second, informative baseline of the start-up benchmark: the bare window with one
// Japanese caption, so it pays for the font database and for drawing text as any window
// with captions does.
#include "FirstPaintQuit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  FirstPaintQuit quit;
  app.installEventFilter(&quit);
  QLabel window(QStringLiteral("変換中！　しばらくお待ち下さい　ファイル名：Renbanker"));
  QFont font = window.font();
  font.setFamilies({QStringLiteral("IPAPGothic")});
  window.setFont(font);
  window.resize(451, 390);
  window.show();
  return app.exec();
}
