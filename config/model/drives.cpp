#include "config/model/drives.h"

#include "config/access/table.h"
#include "config/model/devices.h"
#include "config/model/packs.h"
#include "config/model/sizes.h"

namespace config {
namespace {

constexpr u64 kLeastRoom = 0x4000;  // raw blocks; a smaller rest of a pack is given up

const PACK& arranged_pack(int index) { return working.packs[working.arranged[index]]; }

// The window over one pack alone: from the block that is free on all of its disks.
DriveWindow pack_room(int index) {
    const PACK& pack = arranged_pack(index);
    u32 first_free = 0;
    for (const int position : pack.members)
        first_free = std::max(first_free, first_free_block(working.image, position));
    const u64 used = u64{first_free} * pack.pds();
    return {pack.pds(), index, 1, used, pack.raw_blocks() - std::min(used, pack.raw_blocks())};
}

// From the last pack that holds a drive, on to the first with room worth using.
DriveWindow last_pack_room() {
    const int packs = static_cast<int>(working.arranged.size());
    int index = packs - 1;
    while (index > 0 && !pack_in_use(working.arranged[index])) --index;
    for (index = std::max(index, 0); index < packs; ++index)
        if (const DriveWindow window = pack_room(index); window.room >= kLeastRoom) return window;
    return {};
}

// Packs that were derived from another tool's configuration can have a disk in common.
bool shares_a_disk(const DriveWindow& window, const PACK& pack) {
    for (int index = window.first; index < window.first + window.count; ++index)
        if (std::ranges::find_first_of(pack.members, arranged_pack(index).members) != pack.members.end())
            return true;
    return false;
}

std::optional<DeviceState> stored_state(int position) {
    const DeviceState spare = working.image.drive_count > 0 && form_has_entry(position) ? SBY : DED;
    switch (const DeviceState state = working.dev_state[position]) {
        case kNoDevice:
        case TAP:
        case CDR:
        case UNF: return DED;
        case DED:
        case WOL: return state;
        case ONL: return holds_sys_drive(working.image, position) ? ONL : spare;
        case RDY:
        case SBY: return spare;
        default: return std::nullopt;
    }
}

// The blocks that a present disk's entry gives it. A member that cannot be measured today keeps the size
// that it was configured with. A member of an array made in the old layout that was dead when the run
// first read the configuration has no say in the layout, so it may be measured in the new one, with its
// larger reserve, or the drive-size table may cap it: then it shows less than its spans take. The
// controller and every later start take the entry for the room of the disk, so the entry never shrinks
// below the spans.
u32 entered_size(int position, u32 configured_size) {
    const DEV_INFO& device = dev_info[position];
    const bool measured = scan_state[position] == RDY || device.usable_size != 0;
    const u32 size = measured ? device.usable_size : configured_size;
    const u32 spans_end = first_free_block(working.image, position);
    return size < spans_end ? std::max(configured_size, spans_end) : size;
}

void enter_device(int position) {
    const DEV_INFO& device = dev_info[position];
    P_D_E& entry = working.image.devices[position];
    entry.status = working.dev_state[position];
    entry.present =
        working.dev_slot[position] || entry.status == SBY || holds_sys_drive(working.image, position);
    entry.type = device.type == scsi::kTape || device.type == scsi::kCdrom ? kEntryTapeOrCdrom : kEntryDisk;
    entry.size = entry.present ? entered_size(position, entry.size) : 0;
}

}  // namespace

DriveWindow recompute_free() {
    DriveWindow window = last_pack_room();
    if (window.count == 0) return window;
    for (int next = window.first + 1; next < std::ssize(working.arranged) && window.count < kMaxSpans;
         ++next) {
        const PACK& pack = arranged_pack(next);
        if (pack.pds() != window.width || pack.disk_blocks == 0 || shares_a_disk(window, pack)) break;
        window.room += pack.raw_blocks();
        ++window.count;
    }
    return window;
}

u64 round_to_stripes(u8 level, int disks, u64 raw_blocks) {
    const u32 chunk = chunk_blocks(Chunk::allocation);
    const u64 unit = u64{chunk} * disks * (level == 6 && chunk == kSmallChunk ? 2 : 1);
    return raw_blocks / unit * unit;
}

std::vector<int> lay_sys_drive(const DriveWindow& window, u8 level, u64 raw_blocks) {
    SYS_DRIVE drive{kDriveCreated, level, static_cast<u8>(window.width), kNotInitialized};
    std::vector<int> packs;
    auto first_block = static_cast<u32>(window.used / window.width);
    for (u64 left = raw_blocks / window.width; left > 0; first_block = 0) {
        const int span = static_cast<int>(packs.size());
        const PACK& pack = arranged_pack(window.first + span);
        const auto blocks = static_cast<u32>(std::min<u64>(left, pack.disk_blocks - first_block));
        for (int k = 0; k < window.width; ++k) {
            drive.arms[k].spans[span] = {
                channel_at(pack.members[k]), target_at(pack.members[k]), {}, first_block, blocks};
            ++drive.arms[k].span_count;
        }
        packs.push_back(working.arranged[window.first + span]);
        left -= blocks;
    }
    working.image.drives[working.image.drive_count++] = drive;
    return packs;
}

bool offer_standby() {
    if (working.image.drive_count == 0) return false;
    for (int position = 0; position < position_count(); ++position)
        if (working.dev_state[position] == RDY && form_has_entry(position) &&
            controller_copy.dev_state[position] != SBY)
            return true;
    return false;
}

bool prepare_devices() {
    for (int position = 0; position < position_count(); ++position) {
        const auto state = stored_state(position);
        if (!state) return false;
        if (working.dev_state[position] == ONL && state != ONL) working.dev_slot[position].reset();
        working.dev_state[position] = *state;
        enter_device(position);
    }
    return true;
}

}  // namespace config
