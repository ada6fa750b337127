#include "MainFormRenbanker.h"

#include "transfer/StandardTransfer.h"

// File transfer: the standard copy, move and delete through the file operation; the
// quick copy and move; the new folder.
namespace rb {

namespace {

transfer::TransferPanes panesOf(MainFormRenbanker &w, MessageSink &messages) {
  return {w, w.state, *w.File1, *w.File2, messages};
}

}  // namespace

void MainFormRenbanker::CmdCopy_Click() {
  m_dispatch.untrapped([&] { transfer::StandardTransfer(panesOf(*this, m_seams.messages)).CmdCopy_Click(); });
}
void MainFormRenbanker::CmdMove_Click() {
  m_dispatch.untrapped([&] { transfer::StandardTransfer(panesOf(*this, m_seams.messages)).CmdMove_Click(); });
}
void MainFormRenbanker::CmdDeleat_Click() {
  m_dispatch.untrapped(
      [&] { transfer::StandardTransfer(panesOf(*this, m_seams.messages)).CmdDeleat_Click(); });
}

void MainFormRenbanker::DeletePermanently() {
  m_dispatch.untrapped(
      [&] { transfer::StandardTransfer(panesOf(*this, m_seams.messages)).DeletePermanently(); });
}

void MainFormRenbanker::CmdQuiqCopy_Click() {
  m_dispatch.trapped([&] { m_quick->CmdQuiqCopy_Click(); });
}
void MainFormRenbanker::CmdQuiqMove_Click() {
  m_dispatch.trapped([&] { m_quick->CmdQuiqMove_Click(); });
}
void MainFormRenbanker::CmdMdir_Click() {
  m_dispatch.trapped([&] { m_newFolder->CmdMdir_Click(); });
}

}  // namespace rb
