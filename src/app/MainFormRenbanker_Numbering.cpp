#include "MainFormRenbanker.h"

#include "rename/BatchRename.h"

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
  const rename::NumberingControls &row = m_numbering->Controls();
  m_dispatch.trapped([&] {
    rename::BatchRename({*this, state, *File2, row.head, row.start, row.digits, row.tail, row.startBar,
                         FrmHenkancyu, m_seams.messages})
        .Run();
  });
}

}  // namespace rb
