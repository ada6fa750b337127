#pragma once

#include "toolkit/ModalDialog.h"

namespace rb {
class CommandButton;
class TextBox;
}  // namespace rb

namespace rb::transfer {

// The new folder's name dialog. Every opening is a fresh dialog with an empty name,
// placed over the main window; it leaves its result in FolderModule. Neither button is
// the default or the cancel button: Enter and Esc in the text box do nothing.
class FrmFolder : public ModalDialog {
  Q_OBJECT

 public:
  explicit FrmFolder(QWidget *mainWindow);

  // The load step: no name, not OK; over the main window's middle.
  void Form_Load();
  // Loads, shows modally and returns once the dialog has been unloaded.
  void ShowModal();

  TextBox *Text1;
  CommandButton *Command1, *Command2;

  void Command1_Click();  // "OK"
  void Command2_Click();  // "キャンセル"
};

}  // namespace rb::transfer
