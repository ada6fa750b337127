#pragma once

#include "FrmHenkancyu.h"

#include <QPointer>

namespace rb::rename {

// The one notice of a main window: loaded by its first show, reused by later shows
// (which only bring it to the front) until it is unloaded.
class HenkancyuNotice {
 public:
  explicit HenkancyuNotice(QWidget *mainWindow) : m_mainWindow(mainWindow) {}
  ~HenkancyuNotice();
  HenkancyuNotice(const HenkancyuNotice &) = delete;
  HenkancyuNotice &operator=(const HenkancyuNotice &) = delete;

  // Modeless show: loads and places the window when it is not loaded.
  void Show();
  // Unloading a notice that is not loaded does nothing.
  void Unload();

  // The loaded window, or null.
  FrmHenkancyu *window() const { return m_window; }
  bool isShown() const { return m_window && m_window->isVisible(); }

 private:
  QWidget *m_mainWindow;
  QPointer<FrmHenkancyu> m_window;
};

}  // namespace rb::rename
