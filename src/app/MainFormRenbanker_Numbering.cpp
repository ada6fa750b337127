#include "MainFormRenbanker.h"

#include "rename/CameraClocks.h"

// The numbering row and the batch rename.
namespace rb {

void MainFormRenbanker::VScrollKaishibangou_Change() {
  m_dispatch.untrapped([&] { m_numbering->StartBarChanged(); });
}
void MainFormRenbanker::VScrollKetasu_Change() {
  m_dispatch.untrapped([&] { m_numbering->DigitBarChanged(); });
}
void MainFormRenbanker::CmdKaishibanReset_Click() {
  m_dispatch.untrapped([&] { m_numbering->Reset(*LabelFileSize2, Files1, Files2); });
}

// The folder is opened and read while the request is read from the row and the list.
void MainFormRenbanker::CmdRename_Click() {
  m_dispatch.trapped([&] {
    rename::FolderReading reading(Files2.Path());
    renamed(rename::BatchRename(renameJob()).Run(renameRequest(), reading));
  });
  updateUndoItem();
}

// What a run ended with, written into the window's state and shown: a run that did every
// step moves the start number on, reads its folder again and closes the notice; a run
// that brought a recorded one to its end instead reads the lists of that folder again and
// tells how it went.
void MainFormRenbanker::renamed(const rename::RenameOutcome &outcome) {
  if (outcome.currentNumber) state.CurrentNumber = *outcome.currentNumber;
  if (outcome.digitCount) state.DigitCount = *outcome.digitCount;
  if (outcome.destPath) state.DestPath = *outcome.destPath;
  journalDone({outcome.changedFolders, outcome.tell, outcome.failure});
  if (!outcome.nextStart) return;
  m_numbering->ShowNextStart(*outcome.nextStart);
  if (Files2.Path() == outcome.renamedFolder) Files2.Refresh();
  m_delegate.UnloadNotice();
}

rename::RenameRequest MainFormRenbanker::renameRequest() const {
  rename::RenameRequest r = m_numbering->Request(Files2, numberingOrder());
  r.dateFields = BangouDateFields->isChecked();
  r.numberPerDay = BangouPerDay->isChecked();
  r.clocks = state.Clocks;
  return r;
}

// カメラの時計合わせ: the cameras of the right list's files. The corrections the dialog is left
// with apply from now on, and are stored at once.
void MainFormRenbanker::BangouClocks_Click() {
  m_dispatch.trapped([&] {
    rename::ClockAdjustRequest request{Files2.Path(), {}, state.Clocks};
    request.names.reserve(size_t(Files2.ListCount()));
    for (int i = 0; i < Files2.ListCount(); ++i) request.names.push_back(Files2.NativeName(i));
    const rename::ClockAdjustResult done =
        rename::CameraClocks(m_delegate, m_takenDates, clockQuestions()).Adjust(request);
    if (done.failure) throw *done.failure;
    if (!done.corrections) return;
    state.Clocks = *done.corrections;
    Settings::StoreClocks(state.Clocks);
  });
}

rename::RenameJob MainFormRenbanker::renameJob() {
  return {m_delegate, companions(), &m_takenDates, m_seams.runProbe};
}

}  // namespace rb
