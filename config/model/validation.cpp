/*
 * Judges an image in a fixed order, in which the earlier tests secure the numbers that later ones
 * use. The drive count comes first, then each drive's level and shape, and last the comparisons
 * across drives and the device states. The first defect found is the result.
 */
#include "config/model/validation.h"

#include <bitset>
#include <limits>
#include <vector>

#include "config/access/table.h"
#include "config/model/sizes.h"

namespace config {
namespace {

constexpr u64 kBlockLimit = std::numeric_limits<u32>::max();

// The channel and target are tested before a position is computed from them. The end is added in
// 64 bits, because a 32-bit sum could wrap round and look small.
bool span_fits(const SD_SPAN& span) {
    return span.channel < current().channels && span.target < current().targets &&
           form_has_entry(position_of(span)) && u64{span.first_block} + span.blocks <= kBlockLimit;
}

bool drive_is_whole(const SYS_DRIVE& drive) {
    const int span_count = drive.arms[0].span_count;
    // Two disks are enough for an existing parity drive, though the function `least_arms` asks
    // three of a new one. One would make the divisor in `eff_to_phys` 0.
    const int least_arms = is_redundant(raid_level(drive.raid)) ? 2 : 1;
    if (drive.vdrives < least_arms || drive.vdrives > kMaxArms || span_count < 1 || span_count > kMaxSpans)
        return false;
    for (int j = 0; j < span_count; ++j) {
        // Within a span each arm needs its own disk: positions 4, 5, 4 set two bits for three arms
        // and fail. The set starts empty for each span, so a later span may use the same disks
        // again.
        std::bitset<kMaxDevices> members;
        for (const SD_ARM& arm : std::span{drive.arms}.first(drive.vdrives)) {
            if (arm.span_count != span_count || !span_fits(arm.spans[j])) return false;
            members.set(position_of(arm.spans[j]));
        }
        if (members.count() != drive.vdrives) return false;
    }
    return sizes_of(drive).usable <= kBlockLimit;
}

bool spans_overlap(const CONFIG_IMAGE& image) {
    std::vector<SD_SPAN> spans;
    for (const SYS_DRIVE& drive : image.sys_drives())
        for_each_span(drive, [&](const SD_SPAN& span) { spans.push_back(span); });
    // Once sorted by disk and first block, only neighbours need comparing. A span of 100 blocks at
    // 0 may be followed by one at 100, but not at 99.
    std::ranges::sort(spans, {}, [](const SD_SPAN& span) {
        return std::pair{position_of(span), u32{span.first_block}};
    });
    return std::ranges::adjacent_find(spans, [](const SD_SPAN& a, const SD_SPAN& b) {
               return position_of(a) == position_of(b) && a.first_block + a.blocks > b.first_block;
           }) != spans.end();
}

// A pack is known by its first member.
int count_packs(const CONFIG_IMAGE& image) {
    std::bitset<kMaxDevices> first_members;
    for (const SYS_DRIVE& drive : image.sys_drives())
        for (int j = 0; j < drive.arms[0].span_count; ++j)
            first_members.set(position_of(drive.arms[0].spans[j]));
    return static_cast<int>(first_members.count());
}

// The state of an absent disk does not matter.
bool state_is_known(const P_D_E& entry) {
    const u8 state = entry.status;
    return !entry.present || state == DED || state == WOL || state == ONL || state == OFL || state == SBY;
}

}  // namespace

std::optional<Defect> find_defect(const CONFIG_IMAGE& image) {
    // Has to come first, because `sys_drives()` trusts the count.
    if (image.drive_count > max_sys_drives()) return Defect::structure;
    for (const SYS_DRIVE& drive : image.sys_drives()) {
        // `is_redundant` would take an unknown level for a redundant one, so the level is checked
        // before the shape.
        if (!std::ranges::count(kRaidLevels, raid_level(drive.raid))) return Defect::raid_level;
        if (!drive_is_whole(drive)) return Defect::structure;
    }
    if (spans_overlap(image) || count_packs(image) > kMaxPacks ||
        !std::ranges::all_of(std::span{image.devices}.first(position_count()), state_is_known))
        return Defect::structure;
    return std::nullopt;
}

}  // namespace config
