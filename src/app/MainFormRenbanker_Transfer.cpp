#include "MainFormRenbanker.h"

#include "TransferWindow.h"
#include "transfer/TransferCommands.h"

// File transfer: the standard copy, move and delete and the quick copy and move, each
// one run of the file operation with its mode's options; the new folder.
namespace rb {

namespace {

using transfer::OperationOptions;

transfer::ListedFiles listed(FileListBox &list) {
  transfer::ListedFiles files;
  files.path = list.Path();
  files.count = list.ListCount();
  for (int i = 0; i < files.count; ++i)
    if (list.Selected(i)) files.selected.push_back(list.NativeName(i));
  return files;
}

// A command's request, read from the window: the list it works on and the right-hand
// folder.
transfer::TransferRequest requestOf(MainFormRenbanker &w, FileListBox &from) {
  return {listed(from), w.File2->Path()};
}

// Runs one command with the window as its operation's delegate, and applies what it did.
template <typename Command>
void runTransfer(MainFormRenbanker &w, const Seams &seams, Command command) {
  TransferWindow window(w, seams.messages);
  transfer::TransferCommands commands(window, seams.operations);
  window.Apply(command(commands, w));
}

transfer::TransferResult copyLeft(transfer::TransferCommands &c, MainFormRenbanker &w,
                                  const OperationOptions &o) {
  return c.Copy(requestOf(w, *w.File1), o);
}
transfer::TransferResult moveLeft(transfer::TransferCommands &c, MainFormRenbanker &w,
                                  const OperationOptions &o) {
  return c.Move(requestOf(w, *w.File1), o);
}
transfer::TransferResult deleteRight(transfer::TransferCommands &c, MainFormRenbanker &w,
                                     OperationOptions::Removal removal) {
  return c.Delete(requestOf(w, *w.File2), removal);
}

}  // namespace

// The standard commands have no error trap: what the file operation meets it asks or
// tells itself. Quick mode's pass stops at a failure, which goes to the error report.
void MainFormRenbanker::CmdCopy_Click() {
  m_dispatch.untrapped([&] {
    runTransfer(*this, m_seams,
                [](auto &c, auto &w) { return copyLeft(c, w, OperationOptions::Standard()); });
  });
}
void MainFormRenbanker::CmdMove_Click() {
  m_dispatch.untrapped([&] {
    runTransfer(*this, m_seams,
                [](auto &c, auto &w) { return moveLeft(c, w, OperationOptions::Standard()); });
  });
}
void MainFormRenbanker::CmdDeleat_Click() {
  m_dispatch.untrapped([&] {
    runTransfer(*this, m_seams,
                [](auto &c, auto &w) { return deleteRight(c, w, OperationOptions::Removal::Trash); });
  });
}

void MainFormRenbanker::DeletePermanently() {
  m_dispatch.untrapped([&] {
    runTransfer(*this, m_seams,
                [](auto &c, auto &w) { return deleteRight(c, w, OperationOptions::Removal::ForGood); });
  });
}

void MainFormRenbanker::CmdQuiqCopy_Click() {
  m_dispatch.trapped([&] {
    runTransfer(*this, m_seams, [](auto &c, auto &w) { return copyLeft(c, w, OperationOptions::Quick()); });
  });
}
void MainFormRenbanker::CmdQuiqMove_Click() {
  m_dispatch.trapped([&] {
    runTransfer(*this, m_seams, [](auto &c, auto &w) { return moveLeft(c, w, OperationOptions::Quick()); });
  });
}
void MainFormRenbanker::CmdMdir_Click() {
  m_dispatch.trapped([&] { m_newFolder->CmdMdir_Click(); });
}

}  // namespace rb
