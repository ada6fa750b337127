#pragma once

#include "toolkit/Failure.h"
#include "toolkit/Question.h"

#include <QList>
#include <QString>

#include <optional>

namespace rb::transfer {

// A message for the user once the operation is over and the lists are read again.
struct Notice {
  QString text;
  MessageIcon icon = MessageIcon::Information;
};

// What an operation did, for the caller to apply.
struct OperationResult {
  bool started = false;         // false: another run was under way, nothing was touched
  int done = 0;                 // files copied, moved or deleted
  int total = 0;                // files asked for
  bool aborted = false;         // anything not done (cancelled, skipped, refused, failed)
  bool cancelled = false;       // the user stopped the run (キャンセル, Esc, the close box)
  std::optional<Failure> stop;  // with Errors::Stop, what stopped it (for the error report)
  QList<Notice> tell;           // in order
};

}  // namespace rb::transfer
