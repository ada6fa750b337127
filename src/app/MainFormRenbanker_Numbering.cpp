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
  m_dispatch.trapped([&] { renamed(rename::BatchRename(renameTarget()).Run()); });
  updateUndoItem();
}

// What a run ended with, shown: a run that did every step moves the start number on and
// reads its folder again.
void MainFormRenbanker::renamed(const rename::RenameOutcome &outcome) {
  if (outcome.failure) throw *outcome.failure;
  if (!outcome.nextStart) return;
  m_numbering->ShowNextStart(*outcome.nextStart);
  if (File2->Path() == outcome.renamedFolder) File2->Refresh();
  FrmHenkancyu.Unload();
}

rename::RenameTarget MainFormRenbanker::renameTarget() {
  return {*this,
          state,
          File2->Path(),
          [this, order = numberingOrder()] { return m_numbering->Request(*File2, order); },
          FrmHenkancyu,
          m_seams.messages,
          [this](const QString &folder) { folderRenamed(folder); },
          m_seams.runProbe,
          companions(),
          &m_takenDates};
}

}  // namespace rb
