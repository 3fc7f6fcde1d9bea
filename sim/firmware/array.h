// What a controller knows of a system drive beyond its configuration. It keeps neither data nor parity.
#pragma once

#include "sim/firmware/configuration.h"
#include "sim/ranges.h"

namespace sim {

// The time in which a long job passes over one system drive, at an even pace.
struct Pass {
    unsigned drive;
    u64 blocks, start_ns, duration_ns;

    u64 end_ns() const { return start_ns + duration_ns; }
    u32 blocks_done(u64 now_ns) const {
        return static_cast<u32>(static_cast<double>(now_ns - start_ns) / duration_ns * blocks);
    }
};

struct Array {
    SystemDrive layout;
    u64 blocks;
    u32 block_size;
    DriveState state = DriveState::online;

    Ranges written, inconsistent;
    u64 blocks_written = 0;  // a block written twice counts twice
    DriveFlaws flaws;
    std::optional<Pass> initialization;  // while the controller itself is at it

    void write(Range range) {
        written.insert(range);
        inconsistent.erase(range);
        blocks_written += range.end - range.first;
    }
};

}  // namespace sim
