#include "MainFormRenbanker.h"

#include "transfer/TransferCommands.h"

// File transfer: the standard copy, move and delete and the quick copy and move, each
// one run of the file operation with its mode's options; the new folder.
namespace rb {

namespace {

using transfer::OperationOptions;

transfer::ListedFiles listed(const FileListModel &list) {
  transfer::ListedFiles files;
  files.path = list.Path();
  files.count = list.ListCount();
  files.selected = list.SelectedNames();
  return files;
}

}  // namespace

// A command's request, read from the window: the list it works on and the right-hand
// folder.
transfer::TransferRequest MainFormRenbanker::transferRequest(const FileListModel &from) const {
  return {listed(from), Files2.Path()};
}

transfer::TransferCommands MainFormRenbanker::transferCommands() {
  return transfer::TransferCommands(m_delegate, m_seams.operations, &m_readers);
}

// What a transfer command did, written into the window: the state fields, the lists read
// again; then what it has to tell and what stopped it.
void MainFormRenbanker::transferDone(const transfer::TransferResult &done) {
  if (done.listCount) state.LastListCount = *done.listCount;
  if (done.sourcePath) state.SourcePath = *done.sourcePath;
  if (done.destPath) state.DestPath = *done.destPath;
  // A failure of the lists' reading is told with what stopped the operation, if anything did.
  const std::optional<Failure> refreshed = Dispatcher::Catch([&] {
    if (done.refreshLeft) Files1.Refresh();
    if (done.refreshRight) Files2.Refresh();
  });
  operationDone(done.operation, refreshed);
}

void MainFormRenbanker::operationDone(const transfer::OperationResult &done,
                                      const std::optional<Failure> &alsoFailed) {
  for (const transfer::Notice &notice : done.tell)
    m_seams.messages.show(this, notice.text, notice.icon, QString());
  if (done.stop) {
    QString text = done.stop->description();
    if (alsoFailed) text += QLatin1Char('\n') + alsoFailed->description();
    throw Failure(done.stop->number(), text);
  }
  if (alsoFailed) throw *alsoFailed;
}

// The standard commands have no error trap: what the file operation meets it asks or
// tells itself. Quick mode's pass stops at a failure, which goes to the error report.
void MainFormRenbanker::CmdCopy_Click() {
  m_dispatch.untrapped(
      [&] { transferDone(transferCommands().Copy(transferRequest(Files1), OperationOptions::Standard())); });
}
void MainFormRenbanker::CmdMove_Click() {
  m_dispatch.untrapped(
      [&] { transferDone(transferCommands().Move(transferRequest(Files1), OperationOptions::Standard())); });
}
void MainFormRenbanker::CmdDeleat_Click() {
  m_dispatch.untrapped([&] {
    transferDone(transferCommands().Delete(transferRequest(Files2), OperationOptions::Removal::Trash));
  });
}

void MainFormRenbanker::DeletePermanently() {
  m_dispatch.untrapped([&] {
    transferDone(transferCommands().Delete(transferRequest(Files2), OperationOptions::Removal::ForGood));
  });
}

void MainFormRenbanker::CmdQuiqCopy_Click() {
  m_dispatch.trapped(
      [&] { transferDone(transferCommands().Copy(transferRequest(Files1), OperationOptions::Quick())); });
}
void MainFormRenbanker::CmdQuiqMove_Click() {
  m_dispatch.trapped(
      [&] { transferDone(transferCommands().Move(transferRequest(Files1), OperationOptions::Quick())); });
}

void MainFormRenbanker::CmdMdir_Click() {
  m_dispatch.trapped([&] {
    const transfer::NewFolderResult done = m_newFolder->Run({Files2.Path(), this});
    if (done.destPath) state.DestPath = *done.destPath;
    if (done.refreshRight) {
      Folders2.Refresh();
      Files2.Refresh();
    }
    if (done.failure) throw *done.failure;
  });
}

}  // namespace rb
