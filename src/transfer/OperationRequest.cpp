#include "OperationRequest.h"

#include "platform/FileTransfer.h"

namespace rb::transfer {

QByteArray OperationRequest::source(size_t k) const {
  return names.empty() ? paths[k] : platform::nativeFullName(sourceFolder, names[k]);
}

}  // namespace rb::transfer
