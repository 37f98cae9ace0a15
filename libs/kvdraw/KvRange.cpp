/*
 * Joins two runs of indices, covering a gap between them too: [0, 2) and [5, 8) give [0, 8).
 */
#include "libs/kvdraw/KvRange.h"

#include <algorithm>

KvRange KvRange::unionRange(const KvRange& a, const KvRange& b) {
    const int location = std::min(a.location, b.location);
    return KvRange(location, std::max(a.max() - location, b.max() - location));
}
