#pragma once

#include "FileModule1.h"
#include "TransferRequest.h"

#include <QByteArray>
#include <QString>

namespace rb {
class MessageSink;
}

namespace rb::transfer {

// The three commands of the standard mode: ">>" copy and ">>" move of the left list's
// selection into the right folder, and the delete of the right list's selection into
// the trash, each one call of the file operation (FileModule1) with the whole selection.
class StandardTransfer {
 public:
  StandardTransfer(MessageSink &messages, FileModule1::CallWatch *watch)
      : m_messages(messages), m_watch(watch) {}

  TransferResult Copy(const TransferRequest &request);
  TransferResult Move(const TransferRequest &request);
  TransferResult Delete(const TransferRequest &request);
  // The same delete of the right list's selection, for good instead of into the trash,
  // after the file operation's permanent-delete question.
  TransferResult DeletePermanently(const TransferRequest &request);

 private:
  TransferResult transfer(const TransferRequest &request, quint32 wFunc, const QString &selectMessage);
  // The selected entries as a name list, in list order: folder + "/" + native name and a
  // NUL each; empty when none is selected.
  static QByteArray nameList(const ListedFiles &list, const QString &folder);
  bool listEmpty(const TransferRequest &request);
  qint32 call(const TransferRequest &request, FileModule1::SHFILEOPSTRUCT &op);
  TransferResult remove(const TransferRequest &request, quint16 fFlags);

  MessageSink &m_messages;
  FileModule1::CallWatch *m_watch;
};

}  // namespace rb::transfer
