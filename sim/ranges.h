// A set of blocks, kept as ranges.
#pragma once

#include <vector>

#include "platform/types.h"

namespace sim {

struct Range {
    u64 first, end;

    bool operator==(const Range&) const = default;
};

class Ranges {
public:
    void insert(Range range);
    void erase(Range range);

    // In rising order, with a gap between any two.
    const std::vector<Range>& list() const { return ranges_; }

private:
    std::vector<Range> ranges_;
};

}  // namespace sim
