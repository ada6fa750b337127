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

// The numbering order: the two items check one another out.
void MainFormRenbanker::Bangou_Click(int index) {
  m_dispatch.trapped([&] {
    Bangou->Item(index);  // an unknown index fails here, before a check moves
    setNumberingChoices(index == 1 ? rename::NumberingOrder::Taken : rename::NumberingOrder::Name,
                        companions());
  });
}

rename::NumberingOrder MainFormRenbanker::numberingOrder() const {
  return Bangou->Checked(1) ? rename::NumberingOrder::Taken : rename::NumberingOrder::Name;
}
rename::Companions MainFormRenbanker::companions() const {
  return BangouRaw->isChecked() ? rename::Companions::Along : rename::Companions::Alone;
}

void MainFormRenbanker::setNumberingChoices(rename::NumberingOrder order, rename::Companions companions) {
  Bangou->setChecked(0, order == rename::NumberingOrder::Name);
  Bangou->setChecked(1, order == rename::NumberingOrder::Taken);
  BangouRaw->setChecked(companions == rename::Companions::Along);
}

void MainFormRenbanker::mnuVersion_Click() {
  m_dispatch.untrapped([&] { FrmHelp(this).ShowModal(); });
}

}  // namespace rb
