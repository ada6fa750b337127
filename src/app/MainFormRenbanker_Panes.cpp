#include "MainFormRenbanker.h"

#include "platform/FileSystem.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderText.h"
#include "toolkit/IndexPointModule.h"

#include <QScopeGuard>

// Pane commands: bringing one pane to the other's folder, select-all and the size of the
// right list's selection.
namespace rb {

namespace {

// Whole kilobytes of one listed file; a file that has gone or cannot be read fails,
// naming it.
qint64 listedKilobytes(const FileListBox *list, int index, const QString &folder) {
  const QString full = FullFileName(folder, list->List(index));
  // A name the text encoding cannot carry would be looked up under its replacement
  // characters and "not found"; say what is really wrong.
  if (!list->IsFaithfulName(index))
    throw Failure(
        Failure::BadFileName,
        QStringLiteral("ファイル「%1」は名前に扱えない文字を含むため、大きさを読めません").arg(full));
  qint64 length = 0;
  const platform::FileResult r = platform::fileLength(full, length);
  if (!r.ok()) throw Failure::fromFile(r, QStringLiteral("ファイル「%1」の大きさを読めません").arg(full));
  return KilobytesOf(length);
}

// One pane to the other's folder, drive first: the nested Change events of the drive and
// folder lists bring the file lists along, then both lists re-read the folder.
void followPane(DriveListBox *drive, DirListBox *dir, FileListBox *files, const DriveListBox *fromDrive,
                const DirListBox *fromDir, const FileListBox *fromFiles) {
  drive->setDrive(fromDrive->Drive());
  dir->setPath(fromDir->Path());
  files->setPath(fromFiles->Path());
  dir->Refresh();
  files->Refresh();
}

}  // namespace

// "->": the right pane to the left pane's folder (File3 follows through Dir2's Change).
void MainFormRenbanker::CmdDouki1_Click() {
  m_dispatch.trapped([&] { followPane(Drive2, Dir2, File2, Drive1, Dir1, File1); });
}

// "<-": the left pane to the right pane's folder; the right pane is not touched.
void MainFormRenbanker::CmdDouki2_Click() {
  m_dispatch.trapped([&] { followPane(Drive1, Dir1, File1, Drive2, Dir2, File2); });
}

void MainFormRenbanker::CmdAllFile_Click() {
  m_dispatch.untrapped([&] {
    state.SelectingAll = true;
    // Left set, the flag would silence every later size display.
    const auto done = qScopeGuard([&] { state.SelectingAll = false; });
    LabelFileSize2->hide();
    // One repaint for the whole selection rather than a request per entry and per step
    // of the scroll that follows the focus.
    File2->setUpdatesEnabled(false);
    const auto repaint = qScopeGuard([&] { File2->setUpdatesEnabled(true); });
    const int count = File2->ListCount();
    for (int i = 0; i < count; ++i) File2->setSelected(i, true);  // each Click ends at once
  });
}

// The size display: every click (or selection set by code) re-reads the length of every
// selected file; nothing is kept between clicks.
void MainFormRenbanker::File2_Click() {
  m_dispatch.untrapped([&] {
    if (state.SelectingAll) return;
    LabelFileSize2->show();
    state.DestPath = NormalizeFolderPath(File2->Path());
    qint64 total = 0;  // kilobytes; 64 bits, so files of 2 GB and more count right
    const int count = File2->ListCount();
    for (int i = 0; i < count; ++i) {
      if (!File2->Selected(i)) continue;
      total += listedKilobytes(File2, i, state.DestPath);
      IndexPointModule::IndexPoint = File2->ListIndex();
    }
    LabelFileSize2->setCaption(FileSizeText(total));
  });
}

}  // namespace rb
