/*
 * Keeps the packs of the working copy in step with everything that refers to them. A pack's number
 * is its index in working.packs, and working.arranged and working.dev_slot hold such numbers too,
 * so removing a pack means correcting both. A pack is built by taking its disks one by one with
 * `take_into_pack` and then appending the record with `define_pack`.
 */
#include "config/model/packs.h"

#include "config/access/table.h"
#include "config/model/devices.h"

namespace config {
namespace {

bool lies_on(const SYS_DRIVE& drive, const PACK& pack) {
    return std::ranges::any_of(pack.members,
                               [&](int position) { return drive_in_sys_drive(position, drive); });
}

// The remaining drives close up in their old order, so those behind a removed one get lower
// numbers. The slots left over are cleared because the older form is written with its unused slots
// as well.
void remove_drives_on(const PACK& pack) {
    CONFIG_IMAGE& image = working.image;
    const auto end = image.drives.begin() + image.drive_count;
    const auto kept_end = std::remove_if(image.drives.begin(), end,
                                         [&](const SYS_DRIVE& drive) { return lies_on(drive, pack); });
    std::fill(kept_end, end, SYS_DRIVE{});
    image.drive_count = static_cast<u8>(kept_end - image.drives.begin());
}

}  // namespace

bool can_join_pack(int position) {
    const DeviceState state = working.dev_state[position];
    return (state == RDY || state == SBY) && form_has_entry(position);
}

void take_into_pack(int position, PackSlot slot) {
    working.dev_state[position] = ONL;
    working.dev_slot[position] = slot;
}

// The smallest disk sets the size for all: 4000, 3900 and 4100 blocks give 3900. The list must not
// be empty.
u32 smallest_usable_size(const std::vector<int>& members) {
    u32 smallest = dev_info[members.front()].usable_size;
    for (const int position : members) smallest = std::min(smallest, dev_info[position].usable_size);
    return smallest;
}

void define_pack(const std::vector<int>& members) {
    working.packs.push_back({members, smallest_usable_size(members)});
}

bool pack_arranged(int pack) { return std::ranges::count(working.arranged, pack) > 0; }

bool pack_in_use(int pack) {
    return std::ranges::any_of(working.image.sys_drives(),
                               [&](const SYS_DRIVE& drive) { return lies_on(drive, working.packs[pack]); });
}

void remove_pack(int pack) {
    // A copy, since the members are still needed after the record is erased.
    const PACK removed = working.packs[pack];
    remove_drives_on(removed);
    working.packs.erase(working.packs.begin() + pack);
    std::erase(working.arranged, pack);
    // Numbers above the removed one move down by one: without pack 1, an arrangement of 0, 1, 3
    // becomes 0, 2.
    for (int& number : working.arranged) number -= number > pack;

    // A configuration made elsewhere can have a disk in two packs; it is free only once it is in none.
    working.dev_slot = {};
    // A disk that is in two packs ends up with its slot in the later one.
    for (int number = 0; number < std::ssize(working.packs); ++number)
        for (int k = 0; k < working.packs[number].pds(); ++k)
            working.dev_slot[working.packs[number].members[k]] = {number, k};
    for (const int position : removed.members)
        if (!working.dev_slot[position]) working.dev_state[position] = scan_state[position];
}

bool last_pack_spanned() {
    return std::ranges::any_of(working.image.sys_drives(), [](const SYS_DRIVE& drive) {
        return drive.arms[0].span_count > 1 && lies_on(drive, working.packs.back());
    });
}

// Goes round the channels and takes the first remaining disk of each. Disks A, B, C, D on channels
// 0, 0, 1, 2 come out as A, C, D, B. The loop ends only if each member's channel is below
// kMaxChannels.
std::vector<int> order_by_channel(std::vector<int> members) {
    std::vector<int> ordered;
    for (int channel = 0; !members.empty(); channel = (channel + 1) % kMaxChannels) {
        const auto next = std::ranges::find(members, channel, channel_at);
        if (next == members.end()) continue;
        ordered.push_back(*next);
        members.erase(next);
    }
    return ordered;
}

}  // namespace config
