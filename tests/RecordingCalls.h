#pragma once

#include "transfer/FileModule1.h"

#include <QList>

namespace rbtest {

// The file operation's records as each call was handed its own, in order: what a command
// filled in, seen from outside.
struct RecordingCalls final : rb::transfer::FileModule1::CallWatch {
  void called(const rb::transfer::FileModule1::SHFILEOPSTRUCT &op) override { records << op; }
  QList<rb::transfer::FileModule1::SHFILEOPSTRUCT> records;
};

}  // namespace rbtest
