// System drives of the working copy: where the next one goes, laying it there, and making the whole
// ready to be saved.
#pragma once

#include "config/model/copies.h"

namespace config {

// A new drive starts behind everything that the others use, and may go on over consecutive arranged
// packs of the same width.
struct DriveWindow {
    int width = 0;  // disks in each of its packs
    int first = 0;  // index into the arrangement
    int count = 0;  // packs, at most kMaxSpans
    u64 used = 0;   // raw blocks taken in its first pack
    u64 room = 0;   // raw blocks free
};
DriveWindow recompute_free();

// Rounded down to whole stripes.
u64 round_to_stripes(u8 level, int disks, u64 raw_blocks);

// Appends a drive of so many raw blocks, no more than the window's room. Returns the packs that it lies on.
std::vector<int> lay_sys_drive(const DriveWindow& window, u8 level, u64 raw_blocks);

// Whether a save would turn ready disks into standby drives that are none yet.
bool offer_standby();

// Reduces the device states to those that a controller stores, and enters them into the image. False if
// a state has no stored counterpart.
[[nodiscard]] bool prepare_devices();

}  // namespace config
