#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace rb {
struct MainFormState;
class FileListBox;
class MessageSink;
}  // namespace rb

namespace rb::transfer {

// What the standard transfers read and write on the main window.
struct TransferPanes {
  QWidget &mainWindow;
  MainFormState &state;
  FileListBox &File1, &File2;
  MessageSink &messages;
};

// The three commands of the standard mode: ">>" copy and ">>" move of the left list's
// selection into the right folder, and the delete of the right list's selection into
// the trash, each one call of the file operation (FileModule1) with the whole selection.
class StandardTransfer {
 public:
  explicit StandardTransfer(const TransferPanes &panes) : m_p(panes) {}

  void CmdCopy_Click();
  void CmdMove_Click();
  void CmdDeleat_Click();
  // The same delete of the right list's selection, for good instead of into the trash,
  // after the file operation's permanent-delete question.
  void DeletePermanently();

 private:
  void transfer(quint32 wFunc, const QString &selectMessage);
  void remove(quint16 fFlags);
  // The selected entries as a name list, in list order: folder + "/" + native name and a
  // NUL each; empty when none is selected.
  QByteArray nameList(FileListBox &list, const QString &folder) const;
  bool listEmpty(FileListBox &list);

  TransferPanes m_p;
};

}  // namespace rb::transfer
