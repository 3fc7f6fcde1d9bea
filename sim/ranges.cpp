/*
 * Merges ranges into a sorted vector and cuts them out of it.
 */
#include "sim/ranges.h"

#include <algorithm>

namespace sim {

void Ranges::insert(Range range) {
    // Ranges that merely touch count as well: {0, 4} and {4, 8} become {0, 8}.
    const auto from = std::ranges::lower_bound(ranges_, range.first, {}, &Range::end);
    const auto to = std::ranges::upper_bound(ranges_, range.end, {}, &Range::first);
    if (from == to) {
        ranges_.insert(from, range);
        return;
    }
    *from = {std::min(range.first, from->first), std::max(range.end, to[-1].end)};
    ranges_.erase(from + 1, to);
}

void Ranges::erase(Range range) {
    const auto from = std::ranges::upper_bound(ranges_, range.first, {}, &Range::end);
    const auto to = std::ranges::lower_bound(ranges_, range.end, {}, &Range::first);
    if (from == to) return;
    // Copied before the erase below invalidates `from`. Cutting {3, 5} out of {0, 10} leaves {0,
    // 3} and {5, 10}.
    const Range before{from->first, range.first}, behind{range.end, to[-1].end};
    auto gap = ranges_.erase(from, to);
    // Each insertion lands in front of the last, so the rear piece goes first.
    for (const Range rest : {behind, before})
        if (rest.first < rest.end) gap = ranges_.insert(gap, rest);
}

}  // namespace sim
