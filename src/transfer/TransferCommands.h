#pragma once

#include "OperationOptions.h"
#include "OperationRequest.h"
#include "TransferRequest.h"

#include "toolkit/JobDelegate.h"

namespace rb::transfer {

class OperationWatch;

// The transfer commands of the main window, each one run of the file operation with the
// options of its mode: ">>" copy and ">>" move of the left list's selection into the
// right folder (the standard options, or quick mode's), the delete of the right list's
// selection, the copy of files another program dropped, view mode's delete of the shown
// file. An empty list and a list with nothing selected are said here, before any file
// is touched.
class TransferCommands {
 public:
  // `readers`: the window's reader processes, for the pictures of the replace question.
  TransferCommands(JobDelegate &ui, OperationWatch *watch, readers::ReaderPool *readers = nullptr)
      : m_ui(ui), m_watch(watch), m_readers(readers) {}

  TransferResult Copy(const TransferRequest &request, const OperationOptions &options);
  TransferResult Move(const TransferRequest &request, const OperationOptions &options);
  // Into the trash, or for good; each after its question.
  TransferResult Delete(const TransferRequest &request, OperationOptions::Removal removal);
  // Full native paths, copied into the folder `to` with the standard questions.
  TransferResult CopyDropped(const std::vector<QByteArray> &paths, const QString &to);
  // One file (a full native path) into the trash, after the question; no list to read.
  OperationResult DeleteShown(const QByteArray &path);

 private:
  TransferResult transfer(const TransferRequest &request, OperationKind kind,
                          const OperationOptions &options);
  bool saidEmpty(const ListedFiles &list);
  void sayNoneSelected(const QString &text);
  OperationResult run(OperationRequest request, const OperationOptions &options);

  JobDelegate &m_ui;
  OperationWatch *m_watch;
  readers::ReaderPool *m_readers;
};

}  // namespace rb::transfer
