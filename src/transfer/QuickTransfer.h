#pragma once

#include "TransferRequest.h"
#include "toolkit/Failure.h"

#include <QString>

#include <optional>

namespace rb {
class MessageSink;
class ProgressBar;
}  // namespace rb

namespace rb::transfer {

// What a pass did: what the handler applies to the window, and what it has to tell once
// the lists are read again.
struct QuickResult {
  TransferResult applied;
  std::optional<Failure> stop;  // what stopped the pass (the error report)
  std::optional<QString> tell;  // a pass the user stopped: how far it got
};

// The two commands of quick mode: ">>" copy and ">>" move of the left list's selection
// into the right folder, one file at a time in list order, with no questions. A file of
// the same name there is replaced, and the source of a move is removed for good (not put
// into the trash). The bar below the left list counts the files done, and within a large
// file how much of it is written.
//
// The file calls run on a worker under the run guard: the window paints and can be moved
// but takes no input, and the click returns when the pass is over. Esc stops the pass:
// the copy under way leaves nothing (an old file of its name stays as it was, the source
// of a move stays), the files done before stay done, and the user is told how many.
//
// Nothing is ever torn or lost: each copy is written under a name of its own in the
// target folder, flushed, and only then takes the name (the old file stays until that
// moment); a move within one file system is a rename, and across file systems its
// source goes only once its copy is on the disk. A target that is the source itself (the
// same folder, or a link to it) is refused before any file is touched. A pass that stops
// says which file, to where, why, and how many were done.
class QuickTransfer {
 public:
  // bar: the thin bar below the left list, the one control a pass drives itself.
  QuickTransfer(MessageSink &messages, ProgressBar &bar) : m_messages(messages), m_bar(bar) {}

  QuickResult Copy(const TransferRequest &request);
  QuickResult Move(const TransferRequest &request);

  // After the handler has read the lists again (`refreshed`: how that failed, if it did):
  // tells what the pass has to tell, a stop through the error report (thrown).
  void Finish(const QuickResult &done, const std::optional<Failure> &refreshed);

 private:
  QuickResult pass(const TransferRequest &request, bool move);

  MessageSink &m_messages;
  ProgressBar &m_bar;
  QWidget *m_owner = nullptr;  // of the last pass
};

}  // namespace rb::transfer
