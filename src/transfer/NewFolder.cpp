#include "NewFolder.h"

#include "FrmFolder.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "toolkit/BareName.h"
#include "toolkit/Failure.h"
#include "toolkit/FolderText.h"
#include "toolkit/MessageSink.h"
#include "toolkit/MessageTexts.h"

namespace rb::transfer {

namespace {

const QString NewFolderTitle = QStringLiteral("新規ホルダー作成");

NameRequest folderNameRequest() {
  NameRequest request;
  request.kind = QStringLiteral("folderName");
  request.title = FrmFolder::Title();
  request.dialog = [](QWidget *parent) { return FrmFolder(parent).ShowModal(); };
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

NewFolderResult NewFolder::Run(const NewFolderRequest &request) {
  NewFolderResult result;
  QWidget *owner = request.owner;
  const NameReply reply = m_messages.askName(owner, folderNameRequest());
  if (!reply.ok) return result;
  if (reply.name.isEmpty()) {
    m_messages.show(owner, QStringLiteral("ホルダー名が入力されていません"), MessageIcon::Warning,
                    NewFolderTitle);
    return result;
  }
  if (const QString fault = NameFault(reply.name); !fault.isEmpty()) {
    m_messages.show(owner, QStringLiteral("フォルダー名「%1」は使えません：%2").arg(shown(reply.name), fault),
                    MessageIcon::Warning, NewFolderTitle);
    return result;
  }
  result.destPath = NormalizeFolderPath(request.folder);
  const QString folder =
      platform::NativePath::fromText(*result.destPath).joined(platform::encodePath(reply.name)).text();
  const platform::FileResult made = platform::makeFolder(folder);
  if (made.error == platform::FileError::AlreadyExists)
    m_messages.show(owner, QStringLiteral("同名フォルダーがあります"), MessageIcon::Warning,
                    MessageTexts::ErrorTitle);
  else if (!made.ok())
    result.failure =
        Failure::fromFile(made, QStringLiteral("フォルダー「%1」を作れませんでした").arg(folder));
  else
    result.made = folder;
  if (result.failure) return result;
  result.refreshRight = true;
  return result;
}

}  // namespace rb::transfer
