/*
 * Turns a request from the panes into one SHFileOperationA call for the whole selection. Copy and
 * Move share transfer, the two deletes share remove, and each pair differs only in the constants
 * and message passed on. Both paths first turn away an empty list, then an empty selection, each
 * with its own message, and only then fill in the operation. The result tells the caller which
 * folders were used and which lists to read again.
 */
#include "StandardTransfer.h"

#include "platform/FileTransfer.h"
#include "toolkit/FolderText.h"
#include "toolkit/MessageSink.h"
#include "toolkit/MessageTexts.h"

namespace rb::transfer {

using namespace FileModule1;

using MessageTexts::ErrorTitle;

// Also shows the message when the list is empty, so the callers just return.
bool StandardTransfer::listEmpty(const TransferRequest &request) {
  if (request.from.count != 0) return false;
  m_messages.show(request.owner, MessageTexts::NoFiles, MessageIcon::None, QString());
  return true;
}

QByteArray StandardTransfer::nameList(const ListedFiles &list, const QString &folder) {
  QByteArray names;
  for (const QByteArray &name : list.selected) names += platform::nativeFullName(folder, name) + '\0';
  return names;
}

qint32 StandardTransfer::call(const TransferRequest &request, SHFILEOPSTRUCT &op) {
  return SHFileOperationA(op, Caller{request.owner, m_messages, m_watch});
}

TransferResult StandardTransfer::transfer(const TransferRequest &request, quint32 wFunc,
                                          const QString &selectMessage) {
  TransferResult result;
  result.listCount = request.from.count;
  if (listEmpty(request)) return result;
  result.sourcePath = NormalizeFolderPath(request.from.path);
  result.destPath = NormalizeFolderPath(request.to);
  SHFILEOPSTRUCT op;
  op.hwnd = request.hwnd;
  op.wFunc = wFunc;
  const QByteArray names = nameList(request.from, *result.sourcePath);
  // Tested before the closing NUL is added, since after that the list would never be empty.
  if (names.isEmpty()) {
    m_messages.show(request.owner, selectMessage, MessageIcon::Warning, ErrorTitle);
    return result;
  }
  op.pTo = platform::nativeFullName(*result.destPath, QByteArray()) + QByteArray(2, '\0');
  // Each name already ends in a NUL; one more ends the list, so two files give "/a/x", NUL,
  // "/a/y", NUL, NUL.
  op.pFrom = names + '\0';
  call(request, op);  // what it did, it told itself
  // Set whatever the call returned, as a stopped operation may have changed some files already.
  result.refreshLeft = result.refreshRight = true;
  return result;
}

TransferResult StandardTransfer::Copy(const TransferRequest &request) {
  return transfer(request, FO_COPY, MessageTexts::SelectToCopy);
}

TransferResult StandardTransfer::Move(const TransferRequest &request) {
  return transfer(request, FO_MOVE, MessageTexts::SelectToMove);
}

TransferResult StandardTransfer::Delete(const TransferRequest &request) {
  // The undo flag is what separates the trash from the permanent delete, which passes 0.
  return remove(request, FOF_ALLOWUNDO);
}

TransferResult StandardTransfer::DeletePermanently(const TransferRequest &request) {
  return remove(request, 0);
}

TransferResult StandardTransfer::remove(const TransferRequest &request, quint16 fFlags) {
  TransferResult result;
  result.listCount = request.from.count;
  if (listEmpty(request)) return result;
  // The folder deleted from is reported as destPath, and only the right list is refreshed below.
  result.destPath = NormalizeFolderPath(request.from.path);
  SHFILEOPSTRUCT op;
  op.hwnd = request.hwnd;
  op.wFunc = FO_DELETE;
  op.fFlags = fFlags;
  const QByteArray names = nameList(request.from, *result.destPath);
  if (names.isEmpty()) {
    m_messages.show(request.owner, MessageTexts::SelectToDelete, MessageIcon::Warning, ErrorTitle);
    return result;
  }
  op.pFrom = names + '\0';
  call(request, op);
  result.refreshRight = true;
  return result;
}

}  // namespace rb::transfer
