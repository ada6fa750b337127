#include "MainFormRenbanker.h"

#include "rename/FrmPreview.h"
#include "toolkit/RunGuard.h"

// The rename journal (the recovery at start, the undo of the last runs) and the preview.
namespace rb {

void MainFormRenbanker::Form_Shown() {
  if (rename::JournalRun::AnyToRecover()) {
    const RunGuard run(this);
    if (run.active()) m_dispatch.trapped([&] { rename::JournalRun(journalTarget()).RecoverUnfinished(); });
  }
  updateUndoItem();
}

void MainFormRenbanker::FileUndo_Click() {
  if (refusedInViewMode()) return;
  {
    const RunGuard run(this);
    if (!run.active()) return;
    m_dispatch.trapped([&] { rename::JournalRun(journalTarget()).UndoLast(); });
  }
  updateUndoItem();
}

void MainFormRenbanker::FilePreview_Click() {
  if (refusedInViewMode() || RunGuard::Running()) return;
  m_dispatch.trapped([&] {
    rename::PreparedRun run = rename::BatchRename(renameTarget()).Prepare(rename::Refusals::CollectAll);
    auto *preview = new rename::FrmPreview(this, std::move(run), [this] { CmdRename_Click(); });
    preview->Form_Load();
    preview->show();
  });
}

// Renaming in view mode would pull the shown list from under the view.
bool MainFormRenbanker::refusedInViewMode() {
  if (!state.ViewMode) return false;
  m_seams.messages.show(this, QStringLiteral("画像表示モードでは変更できません"), MessageIcon::Warning,
                        QStringLiteral("画像表示モード"));
  return true;
}

rename::JournalRunTarget MainFormRenbanker::journalTarget() {
  return {*this, m_seams.messages, FrmHenkancyu, [this](const QString &folder) { folderRenamed(folder); },
          m_seams.runProbe};
}

// The lists that show a folder whose names an undo or a recovery changed read it again.
void MainFormRenbanker::folderRenamed(const QString &folder) {
  for (FileListBox *list : {File1, File2, File3})
    if (list->Path() == folder) list->Refresh();
}

void MainFormRenbanker::updateUndoItem() { FileUndo->setEnabled(rename::JournalRun::CanUndo()); }

}  // namespace rb
