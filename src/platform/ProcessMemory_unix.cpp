#include "ProcessMemory.h"

#include <cstdlib>  // says which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rb::platform {

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // Blocks below 32 MiB (a plan's tables, the list's names) come from the heap, not from
  // a mapping of their own that is unmapped at its free; each heap keeps up to 64 MiB free
  // at its top. Larger blocks (a decoded picture of 24 million pixels) are mapped and
  // unmapped as before, so what is kept stays bounded.
  constexpr int Mapped = 32 << 20, Kept = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, Mapped);
  mallopt(M_TRIM_THRESHOLD, Kept);
#endif
}

}  // namespace rb::platform
