#include "core/FreedMemory.h"

#include <cstdlib> // which names the C library (__GLIBC__)

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace FreedMemory {

void keepThresholdsFixed()
{
#ifdef __GLIBC__
    // Setting either stops the library from moving both.
    mallopt(M_MMAP_THRESHOLD, SeparateBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
#endif
}

void giveBack()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace FreedMemory
