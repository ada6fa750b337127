#pragma once

#include "toolkit/ModalDialog.h"

namespace rb {

class CommandButton;
class Label;

// The version dialog: the program's name and version with the author, rights and
// contact lines. Every opening is a fresh dialog, placed over the main window; its OK is
// neither the default nor the cancel button.
class FrmHelp : public ModalDialog {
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
};

}  // namespace rb
