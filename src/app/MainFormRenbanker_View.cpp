#include "MainFormRenbanker.h"

#include "TransferWindow.h"
#include "transfer/TransferCommands.h"

// View mode: the switch, the display of File3's entry, next and previous, the delete of
// the shown file, the zoom window.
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
// No error trap: what the file operation meets it asks or tells itself.
void MainFormRenbanker::CmdDeleatView_Click() {
  m_dispatch.untrapped([&] {
    TransferWindow window(*this, m_seams.messages);
    m_view->DeleteShown([&](const QByteArray &fullName) {
      window.Tell(transfer::TransferCommands(window, m_seams.operations).DeleteShown(fullName));
    });
  });
}
void MainFormRenbanker::Image1_DblClick() {
  m_dispatch.trapped([&] { m_view->OpenZoom(); });
}

}  // namespace rb
