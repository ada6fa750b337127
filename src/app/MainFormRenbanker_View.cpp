#include "MainFormRenbanker.h"

#include "transfer/FileModule1.h"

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
// No error trap: what the file operation meets it reports itself.
void MainFormRenbanker::CmdDeleatView_Click() {
  m_dispatch.untrapped([&] {
    m_view->DeleteShown([&](const QByteArray &fullName) {
      using namespace transfer::FileModule1;
      SHFILEOPSTRUCT op;
      op.hwnd = quintptr(winId());
      op.wFunc = FO_DELETE;
      op.fFlags = FOF_ALLOWUNDO;
      op.pFrom = fullName + '\0' + '\0';
      SHFileOperationA(op, Caller{this, m_seams.messages, m_seams.fileOperations});  // its result is not read
    });
  });
}
void MainFormRenbanker::Image1_DblClick() {
  m_dispatch.trapped([&] { m_view->OpenZoom(); });
}

}  // namespace rb
