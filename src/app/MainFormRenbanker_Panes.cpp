#include "MainFormRenbanker.h"

// Pane commands: bringing one pane to the other's folder, select-all and the size of the
// right list's selection.
namespace rb {

void MainFormRenbanker::CmdDouki1_Click() {
  m_dispatch.trapped([&] { m_panes->RightToLeftFolder(); });
}
void MainFormRenbanker::CmdDouki2_Click() {
  m_dispatch.trapped([&] { m_panes->LeftToRightFolder(); });
}
void MainFormRenbanker::CmdAllFile_Click() {
  m_dispatch.untrapped([&] { m_panes->SelectAll(); });
}
void MainFormRenbanker::File2_Click() {
  m_dispatch.untrapped([&] { m_panes->ShowSelectionSize(); });
}

}  // namespace rb
