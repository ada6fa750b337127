#include "NewFolder.h"

#include "FolderModule.h"
#include "FrmFolder.h"
#include "platform/FileSystem.h"
#include "toolkit/BareName.h"
#include "toolkit/DirListBox.h"
#include "toolkit/Failure.h"
#include "toolkit/FileListBox.h"
#include "toolkit/FolderText.h"
#include "toolkit/MainFormState.h"
#include "toolkit/MessageSink.h"
#include "toolkit/MessageTexts.h"

namespace rb::transfer {

namespace {

const QString NewFolderTitle = QStringLiteral("新規ホルダー作成");

NameRequest folderNameRequest() {
  NameRequest request;
  request.kind = QStringLiteral("folderName");
  request.title = QStringLiteral("新規作成フォルダ名入力");
  request.dialog = [](QWidget *parent) {
    FrmFolder(parent).ShowModal();
    return NameReply{FolderModule::FolderOk, FolderModule::FolderName};
  };
  return request;
}

// A NUL cannot be seen in a message: it is shown as the control picture for it.
QString shown(QString name) { return name.replace(QChar(0), QChar(0x2400)); }

}  // namespace

QString NewFolder::NameFault(const QString &name) {
  switch (bareNameFault(name)) {
    case BareNameFault::None:
    case BareNameFault::Empty:  // told before, in words of its own
      break;
    case BareNameFault::Slash:
      return QStringLiteral("「/」を含む名前のフォルダーは作れません");
    case BareNameFault::Nul:
      return QStringLiteral("NUL 文字を含む名前のフォルダーは作れません");
    case BareNameFault::DotName:
      return QStringLiteral("「.」と「..」はフォルダー自身とその親を指す名前なので使えません");
  }
  return QString();
}

void NewFolder::CmdMdir_Click() {
  const NameReply reply = m_c.messages.askName(&m_c.mainWindow, folderNameRequest());
  if (!reply.ok) return;
  if (reply.name.isEmpty()) {
    m_c.messages.show(&m_c.mainWindow, QStringLiteral("ホルダー名が入力されていません"), MessageIcon::Warning,
                      NewFolderTitle);
    return;
  }
  if (const QString fault = NameFault(reply.name); !fault.isEmpty()) {
    m_c.messages.show(&m_c.mainWindow,
                      QStringLiteral("フォルダー名「%1」は使えません：%2").arg(shown(reply.name), fault),
                      MessageIcon::Warning, NewFolderTitle);
    return;
  }
  m_c.state.DestPath = NormalizeFolderPath(m_c.File2.Path());
  const QString folder = FullFileName(m_c.state.DestPath, reply.name);
  const platform::FileResult made = platform::makeFolder(folder);
  if (made.error == platform::FileError::AlreadyExists)
    m_c.messages.show(&m_c.mainWindow, QStringLiteral("同名フォルダーがあります"), MessageIcon::Warning,
                      MessageTexts::ErrorTitle);
  else if (!made.ok())
    throw Failure::fromFile(made, QStringLiteral("フォルダー「%1」を作れませんでした").arg(folder));
  m_c.Dir2.Refresh();
  m_c.File2.Refresh();
}

}  // namespace rb::transfer
