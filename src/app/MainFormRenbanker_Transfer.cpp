#include "MainFormRenbanker.h"

#include "transfer/StandardTransfer.h"

// The standard transfers: copy, move and delete through the file operation.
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

}  // namespace rb
