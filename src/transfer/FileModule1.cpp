#include "FileModule1.h"

#include "FileOperation.h"
#include "TransferTexts.h"
#include "toolkit/MessageSink.h"

#include <QList>
#include <QWidget>

namespace rb::transfer::FileModule1 {

namespace {

constexpr qint32 ErrorCancelled = 1223;

QString bareName(const QByteArray &path) { return platform::decodeName(path.mid(path.lastIndexOf('/') + 1)); }

// The delete's question before anything is touched: only はい goes on.
bool deleteConfirmed(QWidget *owner, MessageSink &messages, const QList<QByteArray> &names, bool toTrash) {
  Question q;
  q.kind = toTrash ? QStringLiteral("trash") : QStringLiteral("permanentDelete");
  const QString what = names.size() == 1 ? QStringLiteral("「%1」").arg(bareName(names.front()))
                                         : QStringLiteral("%1 個の項目").arg(names.size());
  q.text = toTrash ? QStringLiteral("%1をごみ箱に移動しますか？").arg(what)
                   : what + QStringLiteral("を") + DeleteForGoodQuestion;
  q.icon = toTrash ? MessageIcon::Question : MessageIcon::Warning;
  q.answers = {Captions::Yes, Captions::No};
  q.enterAnswer = toTrash ? 0 : 1;  // a delete for good is never the default
  q.escapeAnswer = 1;
  return messages.ask(owner, q).is(Captions::Yes);
}

}  // namespace

QList<QByteArray> NamesOf(const QByteArray &list) {
  QList<QByteArray> names;
  qsizetype at = 0;
  while (at < list.size()) {
    const qsizetype end = list.indexOf('\0', at);
    if (end == at) break;  // the closing NUL
    names << list.mid(at, end < 0 ? -1 : end - at);
    if (end < 0) break;
    at = end + 1;
  }
  return names;
}

qint32 SHFileOperationA(SHFILEOPSTRUCT &op, const Caller &caller) {
  if (caller.watch) caller.watch->called(op);
  QWidget *owner = caller.owner;
  MessageSink &messages = caller.messages;
  const QList<QByteArray> names = NamesOf(op.pFrom);
  op.fAnyOperationsAborted = 0;
  if (names.isEmpty()) return 0;

  TransferJob::Request request;
  request.sources.assign(names.begin(), names.end());
  switch (op.wFunc) {
    case FO_COPY:
    case FO_MOVE: {
      request.kind = op.wFunc == FO_COPY ? TransferJob::Kind::Copy : TransferJob::Kind::Move;
      request.targetFolder = NamesOf(op.pTo).value(0);
      break;
    }
    case FO_DELETE: {
      const bool toTrash = op.fFlags & FOF_ALLOWUNDO;
      if (!deleteConfirmed(owner, messages, names, toTrash)) {
        op.fAnyOperationsAborted = 1;
        return ErrorCancelled;
      }
      request.kind = toTrash ? TransferJob::Kind::Trash : TransferJob::Kind::Remove;
      break;
    }
    default:
      op.fAnyOperationsAborted = 1;
      return ErrorCancelled;
  }
  FileOperation operation(owner, messages);
  const FileOperation::Result done = operation.Run(std::move(request));
  op.fAnyOperationsAborted = done.aborted ? 1 : 0;
  return done.aborted ? ErrorCancelled : 0;
}

}  // namespace rb::transfer::FileModule1
