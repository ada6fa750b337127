#include "MainFormRenbanker.h"

// The numbering row and the batch rename.
namespace rb {

void MainFormRenbanker::VScrollKaishibangou_Change() {
  m_dispatch.untrapped([&] { m_numbering->StartBarChanged(); });
}
void MainFormRenbanker::VScrollKetasu_Change() {
  m_dispatch.untrapped([&] { m_numbering->DigitBarChanged(); });
}
void MainFormRenbanker::CmdKaishibanReset_Click() {
  m_dispatch.untrapped([&] { m_numbering->Reset(*LabelFileSize2, *File1, *File2); });
}

void MainFormRenbanker::CmdRename_Click() {
  m_dispatch.trapped([&] { rename::BatchRename(renameTarget()).Run(); });
  updateUndoItem();
}

rename::RenameTarget MainFormRenbanker::renameTarget() {
  const rename::NumberingControls &row = m_numbering->Controls();
  return {*this,
          state,
          *File2,
          row.head,
          row.start,
          row.digits,
          row.tail,
          row.startBar,
          FrmHenkancyu,
          m_seams.messages,
          [this](const QString &folder) { folderRenamed(folder); }};
}

}  // namespace rb
