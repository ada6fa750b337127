/*
 * Resolves index k, which must be below count(), to a full native path.
 */
#include "OperationRequest.h"

#include "platform/NativePath.h"

namespace rb::transfer {

QByteArray OperationRequest::source(size_t k) const {
  return names.empty() ? paths[k] : platform::NativePath::fromText(sourceFolder).joined(names[k]).bytes();
}

}  // namespace rb::transfer
