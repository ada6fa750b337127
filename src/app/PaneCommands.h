#pragma once

#include <functional>

namespace rb {

class DriveListBox;
class FileListModel;
class FolderTreeModel;
class Label;
struct MainFormState;

// One pane: its drive list, the folder and file lists' models, and the window's wiring
// handlers that follow a change of its drive or of its folder.
struct Pane {
  DriveListBox &drive;
  FolderTreeModel &folders;
  FileListModel &files;
  std::function<void()> driveChanged, folderChanged;
};

// The commands of the two panes: bringing one pane to the other's folder ("->", "<-"),
// select-all on the right list and the size of its selection.
class PaneCommands {
 public:
  PaneCommands(const Pane &left, const Pane &right, Label &selectionSize, MainFormState &state);

  // "->": the right pane to the left pane's folder (File3 follows through Dir2's Change).
  void RightToLeftFolder();
  // "<-": the left pane to the right pane's folder; the right pane is not touched.
  void LeftToRightFolder();
  // "全選択": every entry of the right list selected, the size label hidden.
  void SelectAll();
  // A click on the right list: the size of its selection, every file's length read anew.
  void ShowSelectionSize();

 private:
  Pane m_left, m_right;
  Label &m_size;
  MainFormState &m_state;
};

}  // namespace rb
