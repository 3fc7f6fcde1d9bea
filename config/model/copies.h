// The configuration is held twice: as the controller last gave it, and as the user is changing it.
#pragma once

#include <optional>
#include <vector>

#include "config/model/image.h"

namespace config {

// Disks that are used together. Member k carries arm k of every drive on the pack.
struct PACK {
    std::vector<int> members;  // positions
    u32 disk_blocks;           // the usable size of the smallest

    int pds() const { return static_cast<int>(members.size()); }
    u64 raw_blocks() const { return u64{disk_blocks} * members.size(); }
};

using PACK_TABLE = std::vector<PACK>;
using ARRANGE_LIST = std::vector<int>;  // pack numbers, in the order in which drives are laid over them

// A disk's place in a pack.
struct PackSlot {
    int pack, member;
};

// Sizes, free room and which packs are in use are not kept: they follow from the image.
struct ModelCopy {
    CONFIG_IMAGE image{};
    std::array<DeviceState, kMaxDevices> dev_state{};
    std::array<std::optional<PackSlot>, kMaxDevices> dev_slot;
    PACK_TABLE packs;
    ARRANGE_LIST arranged;
    bool made_anew = false;  // a working copy built over the scan, not taken from the controller copy
};

extern ModelCopy controller_copy, working;

char pack_letter(int pack);

// Empties both configurations. With `all`, forgets the controller: devices, layout and parameters too.
void clear_model(bool all);

// The controller copy becomes this valid image, with its packs derived from its drives.
void rebuild_packs(const CONFIG_IMAGE& image);

// The controller copy becomes empty, with every position in that state.
void empty_config(DeviceState state);

void copy_to_working();
void reset_working_copy();  // to no configuration at all, over the devices that the scan found

// The disks by which the working copy still holds the configuration of the controller copy: those that
// serve one of its system drives, laid as it is there. None where the working copy was made anew.
std::vector<int> disks_of_held_drives();

// The controller has put a configured device into this state; both copies follow.
void note_device_state(int position, DeviceState state);

}  // namespace config
