#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

// Ends the event loop right after the first complete paint: a widget's first paint
// event comes inside the paint of its whole window, so a zero timer started then runs
// once that paint is done. At that moment it writes "painted" to stdout, for the
// benchmark to stop its clock by, rather than at the process's end.
class FirstPaintQuit : public QObject {
 public:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()) {
      m_done = true;
      QTimer::singleShot(0, qApp, [] {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  bool m_done = false;
};
