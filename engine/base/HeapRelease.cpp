#include "engine/base/HeapRelease.h"

#include <cstdlib>  // defines __GLIBC__ where it is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
#if defined(__GLIBC__)
// A fixed threshold also stops it from rising with each large free. Set while
// the program's statics are made, so the window system and the GL driver
// allocate under it too. Fixing it also fixes the heap's trim threshold at
// its small default, and then a frame's temporaries at the heap's top would
// give pages back and take them again every frame (a dozen brk calls a
// frame in the window): up to `kKeptHeapTopBytes` free at the top stays.
const bool largeBlocksMappedAlone =
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1 && mallopt(M_TRIM_THRESHOLD, kKeptHeapTopBytes) == 1;
#endif
}  // namespace

void releaseFreeHeap() {
#if defined(__GLIBC__)
    (void)largeBlocksMappedAlone;
    malloc_trim(0);
#endif
}

}  // namespace engine
