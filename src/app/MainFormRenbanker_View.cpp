#include "MainFormRenbanker.h"

#include "transfer/TransferCommands.h"

// View mode: the switch, the display of File3's entry, next and previous, the delete of
// the shown file, the zoom window. Each command is handed the window's view state and
// hands back what it changed, which is written into the state record here.
namespace rb {

view::ViewRequest MainFormRenbanker::viewRequest() const {
  return {state.QuickMode, state.IndexPoint, state.ViewPath};
}

template <class Command>
void MainFormRenbanker::runView(Command command, bool trapped) {
  const auto work = [&] {
    const view::ViewResult done = command(viewRequest());
    if (done.viewMode) state.ViewMode = *done.viewMode;
    if (done.indexPoint) state.IndexPoint = *done.indexPoint;
    if (done.viewPath) state.ViewPath = *done.viewPath;
    if (done.lastListCount) state.LastListCount = *done.lastListCount;
    if (done.failure) throw *done.failure;
  };
  if (trapped)
    m_dispatch.trapped(work);
  else
    m_dispatch.untrapped(work);
}

void MainFormRenbanker::CmdViewMode_Click() {
  runView([&](const view::ViewRequest &r) { return m_view->Switch(r); }, true);
}
void MainFormRenbanker::File3_Click() {
  runView([&](const view::ViewRequest &r) { return m_view->Display(r); }, true);
}
void MainFormRenbanker::CmdNext_Click() {
  runView([&](const view::ViewRequest &r) { return m_view->Next(r); }, true);
}
void MainFormRenbanker::CmdPrevious_Click() {
  runView([&](const view::ViewRequest &r) { return m_view->Previous(r); }, true);
}
// No error trap: what the file operation meets it asks or tells itself.
void MainFormRenbanker::CmdDeleatView_Click() {
  const view::ViewMode::TrashDelete trashDelete = [&](const QByteArray &fullName) {
    operationDone(transferCommands().DeleteShown(fullName));
  };
  runView([&](const view::ViewRequest &r) { return m_view->DeleteShown(r, trashDelete); }, false);
}
void MainFormRenbanker::Image1_DblClick() {
  runView([&](const view::ViewRequest &r) { return m_view->OpenZoom(r); }, true);
}

}  // namespace rb
