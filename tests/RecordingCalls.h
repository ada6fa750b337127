#pragma once

#include "transfer/OperationOptions.h"
#include "transfer/OperationRequest.h"
#include "transfer/OperationWatch.h"

#include <QList>

namespace rbtest {

// Each file operation a command started, in order, with its options: what a command
// asked for, seen from outside.
struct RecordingCalls final : rb::transfer::OperationWatch {
  struct Call {
    rb::transfer::OperationRequest request;
    rb::transfer::OperationOptions options;
  };
  void started(const rb::transfer::OperationRequest &request,
               const rb::transfer::OperationOptions &options) override {
    records << Call{request, options};
  }
  QList<Call> records;
};

}  // namespace rbtest
