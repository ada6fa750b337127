#include "MainFormRenbanker.h"

#include "AppTexts.h"
#include "rename/FrmPreview.h"
#include "toolkit/RunGuard.h"

// The rename journal (the recovery at start, the undo of the last runs) and the preview.
namespace rb {

// What an undo or a recovery did, shown: the lists of the folders it changed read again,
// then what it has to tell, then what stopped it (thrown, for the error report).
void MainFormRenbanker::journalDone(const rename::JournalOutcome &done) {
  refreshListsOf(done.changedFolders);
  if (done.tell) m_seams.messages.show(this, done.tell->text, done.tell->icon, QString());
  if (done.failure) throw *done.failure;
}

void MainFormRenbanker::Form_Shown() {
  const std::vector<rename::UnfinishedRun> unfinished = rename::JournalRun::Unfinished();
  if (!unfinished.empty()) {
    const RunGuard run(this);
    if (run.active())
      m_dispatch.trapped([&] {
        for (const rename::UnfinishedRun &left : unfinished)
          journalDone(rename::JournalRun(journalTarget()).Recover(left));
      });
  }
  updateUndoItem();
}

void MainFormRenbanker::FileUndo_Click() {
  if (refusedInViewMode()) return;
  {
    const RunGuard run(this);
    if (!run.active()) return;
    m_dispatch.trapped([&] { journalDone(rename::JournalRun(journalTarget()).UndoLast()); });
  }
  updateUndoItem();
}

void MainFormRenbanker::FilePreview_Click() {
  if (refusedInViewMode() || RunGuard::Running()) return;
  m_dispatch.trapped([&] {
    rename::FolderReading reading(Files2.Path());
    std::optional<rename::PreparedRun> run;
    {
      // Reading the dates taken yields to the event loop: nothing else starts meanwhile.
      const RunGuard preparing(this);
      if (!preparing.active()) return;
      run = rename::BatchRename(renameJob()).Prepare(renameRequest(), reading, rename::Refusals::CollectAll);
    }
    auto *preview = new rename::FrmPreview(this, std::move(*run), [this] { CmdRename_Click(); });
    preview->Form_Load();
    preview->show();
  });
}

// Renaming in view mode would pull the shown list from under the view.
bool MainFormRenbanker::refusedInViewMode() {
  if (!state.ViewMode) return false;
  m_seams.messages.show(this, AppTexts::RefusedInViewMode, MessageIcon::Warning, AppTexts::ViewModeTitle);
  return true;
}

rename::JournalRunTarget MainFormRenbanker::journalTarget() { return {m_delegate, m_seams.runProbe}; }

// The lists that show a folder whose names changed read it again.
void MainFormRenbanker::refreshListsOf(const std::vector<QString> &folders) {
  for (const QString &folder : folders)
    for (FileListModel *list : {&Files1, &Files2, &Files3})
      if (list->Path() == folder) list->Refresh();
}

void MainFormRenbanker::updateUndoItem() { FileUndo->setEnabled(rename::JournalRun::CanUndo()); }

}  // namespace rb
