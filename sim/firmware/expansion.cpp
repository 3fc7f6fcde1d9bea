/*
 * Works out the configuration that results when disks are added to a pack. The drives are laid out
 * again one behind the other from block 0 over the wider pack, and the space left up to the old
 * end becomes one more drive. It works on its own copy, so a caller whose request fails still has
 * its configuration unchanged.
 */
#include "sim/firmware/expansion.h"

#include <algorithm>

namespace sim {
namespace {

constexpr u32 kChunk = 2048;
constexpr std::size_t kMaxDisks = 8;

SystemDrive spread(SystemDrive drive, const std::vector<Address>& disks, u32 first_block) {
    // Must be read before the spans are replaced, as it is the size that the new layout has to
    // hold.
    const u64 usable = drive.usable_blocks();
    const u32 blocks_before = drive.spans[0].blocks;
    if (drive.level == 1) drive.level = 6;  // a mirror of more than two disks
    drive.spans = {{disks, first_block, kChunk}};
    // With one chunk on each disk, usable_blocks gives the capacity of a single row, and the
    // division rounds up. A level 5 drive with 10000 blocks on each of three disks holds 20000; on
    // four disks a row holds 6144, so it takes 4 rows, or 8192 blocks a disk.
    const u64 chunks = (usable + drive.usable_blocks() - 1) / drive.usable_blocks();
    // Rounding up must not make a small drive longer than it was, or it would run into the next
    // one.
    drive.spans[0].blocks = static_cast<u32>(std::min<u64>(chunks * kChunk, blocks_before));
    return drive;
}

}  // namespace

std::optional<Configuration> expand(Configuration configuration, const std::vector<unsigned>& drives,
                                    const std::vector<Address>& disks) {
    // Read before the loop rewrites this drive, since its old end marks the end of the pack. The
    // list must not be empty, and its last drive must be the one that lies last on the disks.
    const Span last_span = configuration.drive(drives.back()).spans[0];
    std::vector<Address> pack = last_span.disks;
    pack.insert(pack.end(), disks.begin(), disks.end());
    if (pack.size() > kMaxDisks || configuration.drive_count() == configuration.max_drives())
        return std::nullopt;

    u32 next_block = 0;
    for (const unsigned n : drives) {
        if (configuration.drive(n).spans.size() > 1) return std::nullopt;
        configuration.set_drive(n, spread(configuration.drive(n), pack, next_block));
        next_block += configuration.drive(n).spans[0].blocks;
    }
    if (const u32 end = last_span.first_block + last_span.blocks; next_block < end) {
        const u8 level = configuration.drive(drives.back()).level;
        configuration.set_drive(configuration.drive_count(),
                                {level, false, false, {{pack, next_block, end - next_block}}});
    }
    // New disks stand at the end of the pack, so pack[0] is an old one, and they take over its
    // block count.
    for (const Address disk : disks)
        configuration.set_device(disk, {true, kOnline, configuration.device(pack[0]).blocks});
    return configuration;
}

}  // namespace sim
