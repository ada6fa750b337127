#pragma once

namespace rb::transfer {

struct OperationOptions;
struct OperationRequest;

// Sees each operation as it starts, with its request and options: what tests watch of the
// commands (the program hands none).
class OperationWatch {
 public:
  virtual ~OperationWatch() = default;
  virtual void started(const OperationRequest &request, const OperationOptions &options) = 0;
};

}  // namespace rb::transfer
