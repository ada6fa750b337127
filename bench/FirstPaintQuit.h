#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

// Ends the event loop right after the first paint of any widget: the moment a start-up
// has put its first window on the screen.
class FirstPaintQuit : public QObject {
 public:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()) {
      m_done = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  bool m_done = false;
};
