#include "StandardTransfer.h"

#include "FileModule1.h"
#include "platform/FileTransfer.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderText.h"
#include "toolkit/MainFormState.h"
#include "toolkit/MessageSink.h"

#include <QList>
#include <QWidget>

namespace rb::transfer {

using namespace FileModule1;

namespace {

const QString NoFiles = QStringLiteral("ファイルがありません！");
const QString ErrorTitle = QStringLiteral("Error");

}  // namespace

bool StandardTransfer::listEmpty(FileListBox &list) {
  m_p.state.LastListCount = list.ListCount();
  if (m_p.state.LastListCount != 0) return false;
  m_p.messages.show(&m_p.mainWindow, NoFiles, MessageIcon::None, QString());
  return true;
}

QByteArray StandardTransfer::nameList(FileListBox &list, const QString &folder) const {
  // Each selected name goes first into its slot (list position + 1) of a scratch list
  // that starts with 101 slots and grows by 50.
  QList<QByteArray> scratch(101);
  QByteArray names;
  const int count = list.ListCount();
  for (int i = 0; i < count; ++i) {
    const int slot = i + 1;
    if (slot > scratch.size() - 1) scratch.resize(scratch.size() + 50);
    if (!list.Selected(i)) continue;
    scratch[slot] = platform::nativeFullName(folder, list.NativeName(i)) + '\0';
    names += scratch[slot];
  }
  return names;
}

void StandardTransfer::transfer(quint32 wFunc, const QString &selectMessage) {
  if (listEmpty(m_p.File1)) return;
  m_p.state.SourcePath = NormalizeFolderPath(m_p.File1.Path());
  m_p.state.DestPath = NormalizeFolderPath(m_p.File2.Path());
  SHFILEOPSTRUCT op;
  op.hwnd = quintptr(m_p.mainWindow.winId());
  op.wFunc = wFunc;
  const QByteArray names = nameList(m_p.File1, m_p.state.SourcePath);
  if (names.isEmpty()) {
    m_p.messages.show(&m_p.mainWindow, selectMessage, MessageIcon::Warning, ErrorTitle);
    return;
  }
  op.pTo = platform::nativeFullName(m_p.state.DestPath, QByteArray()) + QByteArray(2, '\0');
  op.pFrom = names + '\0';
  SHFileOperationA(op, m_p.messages);
  m_p.File1.Refresh();
  m_p.File2.Refresh();
}

void StandardTransfer::CmdCopy_Click() {
  transfer(FO_COPY, QStringLiteral("コピーするファイルを選択して下さい"));
}

void StandardTransfer::CmdMove_Click() {
  transfer(FO_MOVE, QStringLiteral("移動するファイルを選択して下さい"));
}

void StandardTransfer::CmdDeleat_Click() { remove(FOF_ALLOWUNDO); }

void StandardTransfer::DeletePermanently() { remove(0); }

void StandardTransfer::remove(quint16 fFlags) {
  if (listEmpty(m_p.File2)) return;
  m_p.state.DestPath = NormalizeFolderPath(m_p.File2.Path());
  SHFILEOPSTRUCT op;
  op.hwnd = quintptr(m_p.mainWindow.winId());
  op.wFunc = FO_DELETE;
  op.fFlags = fFlags;
  const QByteArray names = nameList(m_p.File2, m_p.state.DestPath);
  if (names.isEmpty()) {
    m_p.messages.show(&m_p.mainWindow, QStringLiteral("削除するファイルを選択して下さい"),
                      MessageIcon::Warning, ErrorTitle);
    return;
  }
  op.pFrom = names + '\0';
  SHFileOperationA(op, m_p.messages);
  m_p.File2.Refresh();
}

}  // namespace rb::transfer
