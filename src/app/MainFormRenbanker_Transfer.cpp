#include "MainFormRenbanker.h"

#include "transfer/QuickTransfer.h"
#include "transfer/StandardTransfer.h"

// File transfer: the standard copy, move and delete through the file operation; the
// quick copy and move; the new folder.
namespace rb {

namespace {

transfer::ListedFiles listed(const FileListModel &list) {
  transfer::ListedFiles files;
  files.path = list.Path();
  files.count = list.ListCount();
  for (int i = 0; i < files.count; ++i)
    if (list.Selected(i)) {
      files.selected.push_back(list.NativeName(i));
      files.selectedText.push_back(list.List(i));
    }
  return files;
}

// A standard command's request, read from the window: the list it works on and the
// right-hand folder.
transfer::TransferRequest requestOf(MainFormRenbanker &w, const FileListModel &from) {
  return {&w, quintptr(w.winId()), listed(from), w.Files2.Path()};
}

void apply(MainFormRenbanker &w, const transfer::TransferResult &done) {
  if (!done.listCount) return;
  w.state.LastListCount = *done.listCount;
  if (done.sourcePath) w.state.SourcePath = *done.sourcePath;
  if (done.destPath) w.state.DestPath = *done.destPath;
  if (done.refreshLeft) w.Files1.Refresh();
  if (done.refreshRight) w.Files2.Refresh();
}

// A quick pass: the bar is the one control it drives; the lists are read again here, and
// what the pass has to tell comes after that.
void quickPass(MainFormRenbanker &w, MessageSink &messages, bool move) {
  transfer::QuickTransfer quick(messages, *w.ProgressBar1);
  const transfer::TransferRequest request = requestOf(w, w.Files1);
  const transfer::QuickResult done = move ? quick.Move(request) : quick.Copy(request);
  // A failure of the lists' reading is told with what stopped the pass, if anything did.
  const std::optional<Failure> refreshed = Dispatcher::Catch([&] { apply(w, done.applied); });
  quick.Finish(done, refreshed);
}

}  // namespace

void MainFormRenbanker::CmdCopy_Click() {
  m_dispatch.untrapped([&] {
    apply(
        *this,
        transfer::StandardTransfer(m_seams.messages, m_seams.fileOperations).Copy(requestOf(*this, Files1)));
  });
}
void MainFormRenbanker::CmdMove_Click() {
  m_dispatch.untrapped([&] {
    apply(
        *this,
        transfer::StandardTransfer(m_seams.messages, m_seams.fileOperations).Move(requestOf(*this, Files1)));
  });
}
void MainFormRenbanker::CmdDeleat_Click() {
  m_dispatch.untrapped([&] {
    apply(*this, transfer::StandardTransfer(m_seams.messages, m_seams.fileOperations)
                     .Delete(requestOf(*this, Files2)));
  });
}

void MainFormRenbanker::DeletePermanently() {
  m_dispatch.untrapped([&] {
    apply(*this, transfer::StandardTransfer(m_seams.messages, m_seams.fileOperations)
                     .DeletePermanently(requestOf(*this, Files2)));
  });
}

void MainFormRenbanker::CmdQuiqCopy_Click() {
  m_dispatch.trapped([&] { quickPass(*this, m_seams.messages, false); });
}
void MainFormRenbanker::CmdQuiqMove_Click() {
  m_dispatch.trapped([&] { quickPass(*this, m_seams.messages, true); });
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
