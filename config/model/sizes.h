// The size rules of the RAID levels. Raw sizes count every disk of a drive; usable ones what is left
// for data. A raw size can need more than 32 bits.
#pragma once

#include <string>

#include "config/model/image.h"

namespace config {

inline constexpr std::array<u8, 6> kRaidLevels{0, 1, 3, 5, 6, 7};
constexpr bool is_redundant(u8 level) { return level != 0 && level != 7; }
constexpr bool is_mirrored(u8 level) { return level == 1 || level == 6; }

// The fewest disks that a drive of the level can be made of: a mirror needs two, parity three.
constexpr int least_arms(u8 level) { return !is_redundant(level) ? 1 : is_mirrored(level) ? 2 : 3; }

// Whether the current controller can check the drive, or rebuild a disk of it.
bool has_usable_redundancy(const SYS_DRIVE& drive);

// The level as the screens show it.
std::string raid_level_text(u8 raid_byte);

struct SD_SIZES {
    u64 usable, raw;  // blocks
};
SD_SIZES sizes_of(const SYS_DRIVE& drive);

u64 phys_to_eff(u8 level, int disks, u64 raw);
u64 eff_to_phys(u8 level, int disks, u64 usable);

// The largest usable size that the current controller takes, in MB.
u32 MAX_SD_SIZE();

// True for the new disk layout: 128 blocks in reserve at the end of every disk and chunks of 2048.
// The old one has a reserve of 16.
extern bool new_layout;

inline constexpr u32 kSmallChunk = 32, kLargeChunk = 2048;  // blocks
enum class Chunk {
    allocation,  // what the spans of a new drive are a multiple of
    stripe,      // what a restore of consistency rewrites on each disk
};
u32 chunk_blocks(Chunk kind);

}  // namespace config
