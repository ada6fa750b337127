#include "PaneCommands.h"

#include "MainFormState.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "toolkit/DriveListBox.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListModel.h"
#include "toolkit/FolderFailure.h"
#include "toolkit/FolderText.h"
#include "toolkit/FolderTreeModel.h"
#include "toolkit/Label.h"
#include "toolkit/SizeText.h"

namespace rb {

namespace {

// Whole kilobytes of one listed file, reached by its native name (a name that is not
// valid text is reached all the same); a file that has gone or cannot be read fails,
// naming it.
qint64 listedKilobytes(const FileListModel &list, int index, const QString &folder) {
  return KilobytesOf(ListedFileLength(folder, list.NativeName(index)));
}

// One pane to the other's folder, drive first: the pane's wiring follows a change of its
// drive and of its folder (bringing the file lists along), then both lists re-read the
// folder.
void follow(const Pane &pane, const Pane &leader) {
  if (pane.drive.setDrive(leader.drive.Drive())) pane.driveChanged();
  if (pane.folders.setPath(leader.folders.Path())) pane.folderChanged();
  pane.files.setPath(leader.files.Path());
  pane.folders.Refresh();
  pane.files.Refresh();
}

}  // namespace

PaneCommands::PaneCommands(const Pane &left, const Pane &right, Label &selectionSize, MainFormState &state)
    : m_left(left), m_right(right), m_size(selectionSize), m_state(state) {}

void PaneCommands::RightToLeftFolder() { follow(m_right, m_left); }

void PaneCommands::LeftToRightFolder() { follow(m_left, m_right); }

// Selecting raises no click, so no size is worked out on the way: the label stays hidden
// until the user's next click in the list.
void PaneCommands::SelectAll() {
  m_size.hide();
  m_right.files.SelectEachInTurn();
}

// Nothing is kept between clicks.
void PaneCommands::ShowSelectionSize() {
  const FileListModel &list = m_right.files;
  m_size.show();
  m_state.DestPath = NormalizeFolderPath(list.Path());
  qint64 total = 0;  // kilobytes; 64 bits, so files of 2 GB and more count right
  const int count = list.ListCount();
  for (int i = 0; i < count; ++i) {
    if (!list.Selected(i)) continue;
    total += listedKilobytes(list, i, m_state.DestPath);
    m_state.IndexPoint = list.ListIndex();
  }
  m_size.setCaption(FileSizeText(total));
}

}  // namespace rb
