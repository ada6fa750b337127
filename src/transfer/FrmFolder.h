#pragma once

#include "toolkit/ModalDialog.h"
#include "toolkit/Question.h"

namespace rb {
class CommandButton;
class TextBox;
}  // namespace rb

namespace rb::transfer {

// The new folder's name dialog. Every opening is a fresh dialog with an empty name,
// placed over the main window; it returns the name as typed and whether it was closed
// with "OK". Neither button is the default or the cancel button: Enter and Esc in the
// text box do nothing.
class FrmFolder : public ModalDialog {
  Q_OBJECT

 public:
  explicit FrmFolder(QWidget *mainWindow);

  // The dialog's title: "新規作成フォルダ名入力".
  static const QString &Title();

  // The load step: no name, not OK; over the main window's middle.
  void Form_Load();
  // Loads, shows modally and returns once the dialog has been unloaded: OK with the name,
  // or nothing (キャンセル, the close box).
  NameReply ShowModal();

  TextBox *Text1;
  CommandButton *Command1, *Command2;

  void Command1_Click();  // "OK"
  void Command2_Click();  // "キャンセル"

 private:
  NameReply m_reply;
};

}  // namespace rb::transfer
