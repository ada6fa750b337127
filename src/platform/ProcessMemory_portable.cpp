#include "ProcessMemory.h"

namespace rb::platform {

// Qt has no word on the allocator: it keeps its own defaults.
void KeepFreedMemory() {}

}  // namespace rb::platform
