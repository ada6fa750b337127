#pragma once

#include <QDialog>

class QKeyEvent;
class QShowEvent;

namespace rb {

// A dialog of the program (the version dialog, the new folder's name): placed over the
// main window when it loads, shown modally. It has no default and no cancel button, so
// Esc does nothing and Enter presses only the button that has the focus.
class ModalDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ModalDialog(QWidget *mainWindow);

 protected:
  // The load step's placing: over the main window's middle as it stands now.
  void centreOverMainWindow();

  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *m_mainWindow;
  bool m_centredWithFrame = false;
};

}  // namespace rb
