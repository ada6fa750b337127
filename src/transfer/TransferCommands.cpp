/*
 * Turns a command on a file list into one FileOperation run and a TransferResult that tells the
 * caller which lists to read again. Copy and Move share transfer(), while the deletes and the
 * dropped copy build their own requests; every request passes through run(). List checks come
 * first, then the paths are normalized, then the operation runs. When a run did not start, the
 * result filled so far is dropped for a default one.
 */
#include "TransferCommands.h"

#include "FileOperation.h"
#include "toolkit/FolderText.h"
#include "toolkit/JobDelegate.h"
#include "toolkit/MessageSink.h"
#include "toolkit/MessageTexts.h"

namespace rb::transfer {

bool TransferCommands::saidEmpty(const ListedFiles &list) {
  if (list.count != 0) return false;
  m_ui.messages().show(m_ui.window(), MessageTexts::NoFiles, MessageIcon::None, QString());
  return true;
}

void TransferCommands::sayNoneSelected(const QString &text) {
  m_ui.messages().show(m_ui.window(), text, MessageIcon::Warning, MessageTexts::ErrorTitle);
}

// Takes the request by value, so the readers are set on a copy and callers need not fill them in.
OperationResult TransferCommands::run(OperationRequest request, const OperationOptions &options) {
  request.readers = m_readers;
  FileOperation operation(m_ui);
  return operation.Run(request, options);
}

TransferResult TransferCommands::transfer(const TransferRequest &request, OperationKind kind,
                                          const OperationOptions &options) {
  TransferResult result;
  const ListedFiles &list = request.from;
  result.listCount = list.count;
  if (saidEmpty(list)) return result;
  result.sourcePath = NormalizeFolderPath(list.path);
  result.destPath = NormalizeFolderPath(request.to);
  const QString &select =
      kind == OperationKind::Copy ? MessageTexts::SelectToCopy : MessageTexts::SelectToMove;
  // On the bar, nothing selected is the bar's refusal of a Max of 0: the run goes over no
  // file and the lists are read again. Otherwise nothing more happens.
  const bool onBar = options.progress == OperationOptions::Progress::Bar;
  if (list.selected.empty() && !onBar) {
    sayNoneSelected(select);
    return result;
  }
  // The selection goes in as folder plus names, with the full paths left empty; CopyDropped does
  // the reverse.
  result.operation = run({kind, *result.sourcePath, list.selected, {}, *result.destPath, m_watch}, options);
  if (!result.operation.started) return {};
  // Only a bar run gets here with nothing selected, so its message follows the run instead of
  // replacing it.
  if (list.selected.empty()) sayNoneSelected(select);
  result.refreshLeft = result.refreshRight = true;
  return result;
}

TransferResult TransferCommands::Copy(const TransferRequest &request, const OperationOptions &options) {
  return transfer(request, OperationKind::Copy, options);
}

TransferResult TransferCommands::Move(const TransferRequest &request, const OperationOptions &options) {
  return transfer(request, OperationKind::Move, options);
}

TransferResult TransferCommands::Delete(const TransferRequest &request, OperationOptions::Removal removal) {
  TransferResult result;
  const ListedFiles &list = request.from;
  result.listCount = list.count;
  if (saidEmpty(list)) return result;
  // The list in `from` is the right one here, so its folder is reported as destPath and sourcePath
  // stays unset.
  result.destPath = NormalizeFolderPath(list.path);
  if (list.selected.empty()) {
    sayNoneSelected(MessageTexts::SelectToDelete);
    return result;
  }
  OperationOptions options = OperationOptions::Standard();
  options.removal = removal;
  result.operation = run({OperationKind::Delete, *result.destPath, list.selected, {}, {}, m_watch}, options);
  if (!result.operation.started) return {};
  result.refreshRight = true;
  return result;
}

// There is no list behind a drop: listCount is not set, and an empty `paths` is passed on
// unchecked.
TransferResult TransferCommands::CopyDropped(const std::vector<QByteArray> &paths, const QString &to) {
  TransferResult result;
  result.destPath = NormalizeFolderPath(to);
  result.operation =
      run({OperationKind::Copy, {}, {}, paths, *result.destPath, m_watch}, OperationOptions::Standard());
  if (!result.operation.started) return {};
  result.refreshLeft = result.refreshRight = true;
  return result;
}

// Hands the operation's result back as it is, leaving `started` for the caller to read.
OperationResult TransferCommands::DeleteShown(const QByteArray &path) {
  return run({OperationKind::Delete, {}, {}, {path}, {}, m_watch}, OperationOptions::Standard());
}

}  // namespace rb::transfer
