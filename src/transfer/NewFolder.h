#pragma once

#include <QString>

class QWidget;

namespace rb {
class DirListBox;
class FileListBox;
class MessageSink;
struct MainFormState;
}  // namespace rb

namespace rb::transfer {

// What the new-folder command reads and writes on the main window.
struct NewFolderControls {
  QWidget &mainWindow;
  MainFormState &state;
  DirListBox &Dir2;
  FileListBox &File2;
  MessageSink &messages;
};

// The new-folder button beside the right pane: asks for a name in FrmFolder (through the
// message seam), makes that folder in the right list's folder and re-reads the right
// folder and file lists.
class NewFolder {
 public:
  explicit NewFolder(const NewFolderControls &controls) : m_c(controls) {}

  void CmdMdir_Click();

  // Why a typed name cannot be a folder's name in any folder ("" when it can): a name
  // with "/" or NUL would make a folder elsewhere or under another name, "." and ".."
  // name folders that exist already.
  static QString NameFault(const QString &name);

 private:
  NewFolderControls m_c;
};

}  // namespace rb::transfer
