#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vesk::bench {

// The value at `share` (0..1) of the sorted samples, the nearest rank; 0 without samples.
inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values.at(at);
}

} // namespace vesk::bench
