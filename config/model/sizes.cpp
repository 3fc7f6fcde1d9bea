/*
 * Converts between raw and usable blocks and chooses size limits and chunk sizes. The limits
 * follow the current controller and its firmware, and the chunks follow the layout flag,
 * ctrl_params and the options, so a result holds only until one of these changes.
 */
#include "config/model/sizes.h"

#include "config/access/table.h"
#include "config/model/params.h"
#include "config/options/options.h"
#include "platform/format.h"
#include "protocol/bad_blocks.h"

namespace config {

bool new_layout = false;

bool has_usable_redundancy(const SYS_DRIVE& drive) {
    const u8 level = raid_level(drive.raid);
    return is_redundant(level) && (level != 3 || supports_raid3());
}

std::string raid_level_text(u8 raid_byte) { return platform::format(" %d  ", raid_level(raid_byte)); }

SD_SIZES sizes_of(const SYS_DRIVE& drive) {
    u64 raw = 0;
    for_each_span(drive, [&](const SD_SPAN& span) { raw += span.blocks; });
    return {phys_to_eff(raid_level(drive.raid), drive.vdrives, raw), raw};
}

// Divides before multiplying, so an incomplete row is dropped: 3001 raw blocks on three parity
// disks give 1000 * 2 = 2000. For parity levels `disks` must not be 0.
u64 phys_to_eff(u8 level, int disks, u64 raw) {
    if (!is_redundant(level)) return raw;
    return is_mirrored(level) ? raw / 2 : raw / disks * (disks - 1);
}

// Rounds down as well: 2001 usable blocks on three parity disks give 3000 raw, which hold 2000.
// Parity levels need at least two disks, or the divisor is 0.
u64 eff_to_phys(u8 level, int disks, u64 usable) {
    if (!is_redundant(level)) return usable;
    return is_mirrored(level) ? usable * 2 : usable / (disks - 1) * disks;
}

u32 MAX_SD_SIZE() {
    constexpr u32 kOlderLimitMb = 0x8000, kNewerLimitMb = 0xFFFFF;
    if (current().external()) return fw_at_least(1, 30) ? kNewerLimitMb : kOlderLimitMb;
    if (current().firmware >= kFirmwareWith32BitBlocks) return kNewerLimitMb;
    // With small blocks the 26 bits of an older command's block number run out first.
    return std::min<u32>(kOlderLimitMb, megabytes(1 << 26));
}

u32 chunk_blocks(Chunk kind) {
    if (new_layout) return kLargeChunk;
    const u32 stripe_factor = ctrl_params.stripe_factor;
    // Factor 4 gives 64 blocks; factors up to 2 stay at the minimum of 32.
    if (kind == Chunk::stripe) return stripe_factor > 2 ? stripe_factor * 16 : kSmallChunk;
    if (options.block_factor != 0) return options.block_factor == 1 ? kSmallChunk : kLargeChunk;
    return stripe_factor < 3 ? kSmallChunk : kLargeChunk;
}

}  // namespace config
