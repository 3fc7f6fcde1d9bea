/*
 * Fills, resets and compares the two copies of the configuration. rebuild_packs or empty_config
 * replaces the controller copy, and the working copy follows only when copy_to_working or
 * reset_working_copy is called after it. An image does not name its packs, so they are derived
 * from the spans of its drives. The device states come from the image's entries and from
 * scan_state, which the scan shares with this code.
 */
#include "config/model/copies.h"

#include "config/access/table.h"
#include "config/model/devices.h"
#include "config/model/params.h"
#include "config/model/sizes.h"

namespace config {

ModelCopy controller_copy, working;

namespace {

bool pack_exists(const SYS_DRIVE& drive, int span) {
    // The disk under arm 0 identifies a pack, so a second drive on disks 0, 1 and 2 adds no
    // further pack.
    const int first_member = position_of(drive.arms[0].spans[span]);
    return std::ranges::any_of(controller_copy.packs,
                               [&](const PACK& pack) { return pack.members[0] == first_member; });
}

void add_pack_of(const SYS_DRIVE& drive, int span) {
    const int number = static_cast<int>(controller_copy.packs.size());
    PACK pack{{}, 0xFFFFFFFF};
    for (int k = 0; k < drive.vdrives; ++k) {
        const int position = position_of(drive.arms[k].spans[span]);
        pack.members.push_back(position);
        pack.disk_blocks = std::min(pack.disk_blocks, dev_info[position].usable_size);
        // Where two packs have a disk in common, the one added later keeps the slot.
        controller_copy.dev_slot[position] = {number, k};
    }
    controller_copy.packs.push_back(pack);
    controller_copy.arranged.push_back(number);
}

// The same disks, in the same order and the same blocks, at the same level.
bool laid_alike(const SYS_DRIVE& one, const SYS_DRIVE& other) {
    if (raid_level(one.raid) != raid_level(other.raid) || one.vdrives != other.vdrives) return false;
    for (int k = 0; k < one.vdrives; ++k) {
        const SD_ARM &arm = one.arms[k], &twin = other.arms[k];
        if (arm.span_count != twin.span_count) return false;
        for (int j = 0; j < arm.span_count; ++j) {
            const SD_SPAN &span = arm.spans[j], &match = twin.spans[j];
            if (position_of(span) != position_of(match) || span.first_block != match.first_block ||
                span.blocks != match.blocks)
                return false;
        }
    }
    return true;
}

}  // namespace

// Packs 0 to 25 give A to Z, and 26 to 51 give a to z.
char pack_letter(int pack) { return static_cast<char>(pack < 26 ? 'A' + pack : 'a' + pack - 26); }

void clear_model(bool all) {
    // Comes first because it takes the reserved fields and device entries from the controller
    // copy; without all, they return there below, with the drives gone.
    reset_working_copy();
    working.dev_state.fill(kNoDevice);
    if (all) working.image = {};
    controller_copy.image = working.image;
    controller_copy.packs.clear();
    controller_copy.arranged.clear();
    controller_copy.dev_slot = {};
    if (!all) return;
    controller_copy.dev_state.fill(kNoDevice);
    scan_state.fill(kNoDevice);
    dev_info = {};
    ctrl_params = {};
    new_layout = false;
}

void rebuild_packs(const CONFIG_IMAGE& image) {
    controller_copy = {image};
    if (image.drive_count == 0) return;
    for (int position = 0; position < position_count(); ++position) {
        const P_D_E& entry = image.devices[position];
        if (!entry.present) continue;
        controller_copy.dev_state[position] = DeviceState{entry.status};
        // Must precede the pack loop, as add_pack_of takes the smallest usable size: members of
        // 1000, 900 and 1000 blocks give 900.
        dev_info[position].usable_size = entry.size;
    }
    // Arm 0 speaks for every arm, so a drive of three arms with two spans each yields two packs of
    // three disks.
    for (const SYS_DRIVE& drive : image.sys_drives())
        for (int span = 0; span < drive.arms[0].span_count; ++span)
            if (!pack_exists(drive, span)) add_pack_of(drive, span);
}

void empty_config(DeviceState state) {
    new_layout = true;
    controller_copy = {};
    controller_copy.dev_state.fill(state);
}

void copy_to_working() {
    working = controller_copy;
    // The controller copy holds states only for present entries, so the other positions take what
    // the scan found.
    for (int position = 0; position < position_count(); ++position)
        if (!is_configured(working.image, position)) working.dev_state[position] = scan_state[position];
}

// The fields that this program knows nothing of go back to the controller as they came.
void reset_working_copy() {
    const CONFIG_IMAGE& held = controller_copy.image;
    working = {{.reserved = held.reserved, .devices = held.devices}, scan_state};
    working.made_anew = true;
}

std::vector<int> disks_of_held_drives() {
    std::vector<int> disks;
    if (working.made_anew) return disks;
    const CONFIG_IMAGE &held = controller_copy.image, &edited = working.image;
    // Drives are compared by number; with three held and two edited, only drives 0 and 1 are.
    for (int n = 0; n < std::min(held.drive_count, edited.drive_count); ++n)
        if (laid_alike(held.drives[n], edited.drives[n]))
            for_each_span(edited.drives[n], [&](const SD_SPAN& span) { disks.push_back(position_of(span)); });
    // A disk serving several drives is listed for each, and unique drops only neighbours: 4, 1, 4
    // must become 1, 4, 4 first.
    std::ranges::sort(disks);
    const auto repeated = std::ranges::unique(disks);
    disks.erase(repeated.begin(), repeated.end());
    return disks;
}

void note_device_state(int position, DeviceState state) {
    for (ModelCopy* const copy : {&controller_copy, &working}) {
        copy->dev_state[position] = state;
        // The entry changes too, or reset_working_copy would bring back the old status with the
        // held entries.
        copy->image.devices[position].status = state;
    }
}

}  // namespace config
