// What the scan found at each position of the current controller.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "config/model/image.h"
#include "platform/types.h"
#include "protocol/device.h"
#include "protocol/scsi.h"

namespace config {

struct DEV_INFO {
    bool present = false;
    u8 type = scsi::kDisk;
    std::string revision, vendor, product;
    u32 usable_size = 0;  // blocks that a configuration may use
    u32 capacity = 0;     // the last block's address

    bool is_disk() const { return present && type == scsi::kDisk; }
};

extern std::array<DEV_INFO, kMaxDevices> dev_info;
extern std::array<DeviceState, kMaxDevices> scan_state;  // RDY, TAP, CDR, UNF or kNoDevice

void set_usable_sizes(std::span<const int> positions);
void set_usable_sizes(int first_position, int count);

// The layout is stored nowhere, so a start tells it from the configuration and the disks found: the
// old one with option -c, else the new one unless the configuration could not have been made in it.
// `held` is what the controller holds now, which is `image` unless a backup is judged. Each disk that
// tells keeps what it has shown for the rest of the run.
bool made_in_new_layout(const CONFIG_IMAGE& image, const CONFIG_IMAGE& held);

// The first configuration with system drives that the run reads from the current controller names the
// disks that tell its layout from then on; a later one changes nothing.
void choose_layout_voters(const CONFIG_IMAGE& image);

// The disks that would tell the layout of the image if they showed their size.
std::vector<int> unmeasured_layout_voters(const CONFIG_IMAGE& image);

// Blocks at the end of every disk that no configuration may use: newer firmware keeps a copy of the
// configuration there.
u32 layout_reserve(bool in_new_layout);

// Whether the disk found there is ready and large enough for all that the image puts on it, with the
// reserve of the layout behind that. The layout test and every check of a disk's fit ask this alone, so
// that they agree at every size.
bool disk_can_serve(const CONFIG_IMAGE& image, int position, bool in_new_layout);

// Switches the disk layout, and with it every usable size.
void set_layout(bool use_new_layout);

// Empty for a state that has none.
const char* short_state_name(u8 state);
const char* long_state_name(u8 state);

}  // namespace config
