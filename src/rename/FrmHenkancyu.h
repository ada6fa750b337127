#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace rb::rename {

// The notice shown while a long rename runs: a small tool window with an empty title
// and one two-line label, not listed in the taskbar. Its close box unloads it.
class FrmHenkancyu : public QWidget {
  Q_OBJECT

 public:
  explicit FrmHenkancyu(QWidget *mainWindow);

  // Load: over the main window's middle.
  void Form_Load();

  QLabel *Label1;

 private:
  QWidget *m_mainWindow;
};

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
