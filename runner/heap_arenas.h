#pragma once

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vesk::runner {

// glibc gives each thread that allocates a heap of its own, up to eight per processor, and each
// fragments apart: the render thread, the GL driver's rasteriser threads and the file pool kept
// 5 to 12 MB more after a signed-in day than two heaps do, with the same frame times. Two heaps,
// then, unless the environment sets the number (MALLOC_ARENA_MAX, GLIBC_TUNABLES). It binds
// only the heaps made after it, so it is the first thing a process does, before any thread.
// Outside glibc it does nothing.
inline void shareHeapArenas()
{
#ifdef __GLIBC__
    if (!std::getenv("MALLOC_ARENA_MAX") && !std::getenv("GLIBC_TUNABLES"))
        mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace vesk::runner
