#include "PaneCommands.h"

#include "platform/FileSystem.h"
#include "toolkit/DirListBox.h"
#include "toolkit/DriveListBox.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderText.h"
#include "toolkit/IndexPointModule.h"
#include "toolkit/Label.h"
#include "toolkit/MainFormState.h"
#include "toolkit/SizeText.h"

#include <QScopeGuard>

namespace rb {

namespace {

// Whole kilobytes of one listed file, reached by its native name (a name that is not
// valid text is reached all the same); a file that has gone or cannot be read fails,
// naming it.
qint64 listedKilobytes(const FileListBox &list, int index, const QString &folder) {
  qint64 length = 0;
  const platform::FileResult r = platform::fileLength(folder, list.NativeName(index), length);
  if (!r.ok())
    throw Failure::fromFile(
        r, QStringLiteral("ファイル「%1」の大きさを読めません").arg(FullFileName(folder, list.List(index))));
  return KilobytesOf(length);
}

// One pane to the other's folder, drive first: the nested Change events of the drive and
// folder lists bring the file lists along, then both lists re-read the folder.
void follow(const PaneLists &pane, const PaneLists &leader) {
  pane.drive.setDrive(leader.drive.Drive());
  pane.dir.setPath(leader.dir.Path());
  pane.files.setPath(leader.files.Path());
  pane.dir.Refresh();
  pane.files.Refresh();
}

}  // namespace

PaneCommands::PaneCommands(const PaneLists &left, const PaneLists &right, Label &selectionSize,
                           MainFormState &state)
    : m_left(left), m_right(right), m_size(selectionSize), m_state(state) {}

void PaneCommands::RightToLeftFolder() { follow(m_right, m_left); }

void PaneCommands::LeftToRightFolder() { follow(m_left, m_right); }

void PaneCommands::SelectAll() {
  FileListBox &list = m_right.files;
  m_state.SelectingAll = true;
  // Left set, the flag would silence every later size display.
  const auto done = qScopeGuard([&] { m_state.SelectingAll = false; });
  m_size.hide();
  // One repaint for the whole selection rather than a request per entry and per step
  // of the scroll that follows the focus.
  list.setUpdatesEnabled(false);
  const auto repaint = qScopeGuard([&] { list.setUpdatesEnabled(true); });
  const int count = list.ListCount();
  for (int i = 0; i < count; ++i) list.setSelected(i, true);  // each Click ends at once
}

// Nothing is kept between clicks.
void PaneCommands::ShowSelectionSize() {
  if (m_state.SelectingAll) return;
  const FileListBox &list = m_right.files;
  m_size.show();
  m_state.DestPath = NormalizeFolderPath(list.Path());
  qint64 total = 0;  // kilobytes; 64 bits, so files of 2 GB and more count right
  const int count = list.ListCount();
  for (int i = 0; i < count; ++i) {
    if (!list.Selected(i)) continue;
    total += listedKilobytes(list, i, m_state.DestPath);
    IndexPointModule::IndexPoint = list.ListIndex();
  }
  m_size.setCaption(FileSizeText(total));
}

}  // namespace rb
