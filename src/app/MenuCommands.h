#pragma once

#include <QString>

class QWidget;

namespace rb {

class CommandButton;
class FileListModel;
class Label;
class MenuItemArray;
class MessageSink;
struct MainFormState;

// What the extension and operation-mode menus change on the main window.
struct MenuControls {
  MenuItemArray &Kaku, &Dousa;
  FileListModel &File1, &File2, &File3;
  // The two buttons of each pair share a place: the mode shows one of them.
  CommandButton &CmdCopy, &CmdMove, &CmdQuiqCopy, &CmdQuiqMove;
  Label &LblHyoujyun, &LblQuiq;
};

// The extension menu (the pattern of the three file lists and the extension renamed
// files get, or that each keeps its own) and the operation-mode menu (standard or quick
// transfers).
class MenuCommands {
 public:
  MenuCommands(const MenuControls &controls, MainFormState &state, MessageSink &messages, QWidget *owner);

  // As the program starts: " jpg" and " 標準モード" checked, the extension ".jpg".
  void SetStartChoices();
  // A click of Kaku(index). An index with no item fails before anything changes.
  void ChooseExtension(int index);
  // The kind the extension menu has checked, as the settings remember it ("jpg", "raw", …),
  // and the item of a remembered kind (-1: none).
  QString ChosenKind() const;
  static int KindIndex(const QString &kind);
  // A click of Dousa(index); refused with a message in view mode.
  void ChooseMode(int index);

 private:
  MenuControls c;
  MainFormState &m_state;
  MessageSink &m_messages;
  QWidget *m_owner;
};

}  // namespace rb
