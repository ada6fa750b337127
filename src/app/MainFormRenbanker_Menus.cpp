#include "MainFormRenbanker.h"

#include "FrmHelp.h"

// The extension and operation-mode menus and the version dialog.
namespace rb {

void MainFormRenbanker::Kaku_Click(int index) {
  m_dispatch.trapped([&] { m_menus->ChooseExtension(index); });
}

void MainFormRenbanker::Dousa_Click(int index) {
  m_dispatch.trapped([&] { m_menus->ChooseMode(index); });
}

void MainFormRenbanker::mnuVersion_Click() {
  m_dispatch.untrapped([&] { FrmHelp(this).ShowModal(); });
}

}  // namespace rb
