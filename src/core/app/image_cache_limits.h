#pragma once

#include <QtGlobal>

namespace vesk {

// The bounds of the kit's image cache: the cache starts with them and the bootstrap applies
// them again as a start step, so that both read the one pair of numbers.
struct ImageCacheLimits
{
    static constexpr int maxEntries = 2000;
    static constexpr qint64 maxBytes = 256LL * 1024 * 1024;
};

} // namespace vesk
