#pragma once

namespace rb {

class DirListBox;
class DriveListBox;
class FileListBox;
class Label;
struct MainFormState;

// One pane's lists, drive to files.
struct PaneLists {
  DriveListBox &drive;
  DirListBox &dir;
  FileListBox &files;
};

// The commands of the two panes: bringing one pane to the other's folder ("->", "<-"),
// select-all on the right list and the size of its selection.
class PaneCommands {
 public:
  PaneCommands(const PaneLists &left, const PaneLists &right, Label &selectionSize, MainFormState &state);

  // "->": the right pane to the left pane's folder (File3 follows through Dir2's Change).
  void RightToLeftFolder();
  // "<-": the left pane to the right pane's folder; the right pane is not touched.
  void LeftToRightFolder();
  // "全選択": every entry of the right list selected, the size label hidden.
  void SelectAll();
  // A click on the right list: the size of its selection, every file's length read anew.
  void ShowSelectionSize();

 private:
  PaneLists m_left, m_right;
  Label &m_size;
  MainFormState &m_state;
};

}  // namespace rb
