#include "MainFormRenbanker.h"

// View mode: the switch, the display of File3's entry, next and previous, the zoom window.
namespace rb {

void MainFormRenbanker::CmdViewMode_Click() {
  m_dispatch.trapped([&] { m_view->Switch(); });
}
void MainFormRenbanker::File3_Click() {
  m_dispatch.trapped([&] { m_view->Display(); });
}
void MainFormRenbanker::CmdNext_Click() {
  m_dispatch.trapped([&] { m_view->Next(); });
}
void MainFormRenbanker::CmdPrevious_Click() {
  m_dispatch.trapped([&] { m_view->Previous(); });
}
void MainFormRenbanker::Image1_DblClick() {
  m_dispatch.trapped([&] { m_view->OpenZoom(); });
}

}  // namespace rb
