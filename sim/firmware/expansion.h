#pragma once

#include "sim/firmware/configuration.h"

namespace sim {

// Spreads the system drives of one pack over further disks. Each keeps at least its size, and the room
// that this frees becomes a new drive like the last. No value if the pack cannot be expanded.
std::optional<Configuration> expand(Configuration configuration, const std::vector<unsigned>& drives,
                                    const std::vector<Address>& disks);

}  // namespace sim
