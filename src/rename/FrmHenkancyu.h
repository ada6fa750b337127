#pragma once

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

}  // namespace rb::rename
