#pragma once

#include <QDialog>

class QKeyEvent;
class QShowEvent;

namespace rb {

class CommandButton;
class Label;

// The version dialog: the program's name and version with the author, rights and
// contact lines. Every opening is a fresh dialog, placed over the main window.
class FrmHelp : public QDialog {
  Q_OBJECT

 public:
  explicit FrmHelp(QWidget *mainWindow);

  // The load step: over the main window's middle as it stands now.
  void Form_Load();
  // Loads, shows modally and returns once the dialog has been unloaded.
  void ShowModal();

  Label *Label1, *Label2, *Label3, *Label4, *Label5;
  CommandButton *Command1;

  void Command1_Click();

 protected:
  // OK is neither the default nor the cancel button: Esc does nothing, Enter presses
  // OK only while it has the focus.
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *m_mainWindow;
  bool m_centredWithFrame = false;
};

}  // namespace rb
