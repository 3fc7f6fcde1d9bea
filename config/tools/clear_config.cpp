#include "config/tools/clear_config.h"

#include <tuple>

#include "config/access/table.h"
#include "config/controller/load.h"
#include "config/controller/pass_thru.h"
#include "config/controller/save.h"
#include "config/controller/scan.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/model/new_layout.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/views/grid.h"
#include "platform/memory.h"

namespace config {
namespace {

platform::Resident<std::array<u8, kLargestBlockSize>> wipe_block;

bool scsi_write10(int position, u32 block, std::span<u8> data) {
    constexpr u8 kWriteFlags = 0xF0 | kDataOut;
    return pass_thru(position, kWriteFlags, scsi::block_cdb(scsi::kWrite10, block, 1), data);
}

bool in_a_span(const CONFIG_IMAGE& image, int position, u32 block) {
    bool inside = false;
    for (const SYS_DRIVE& drive : image.sys_drives())
        for_each_span(drive, [&](const SD_SPAN& span) {
            inside |= position_of(span) == position && block >= span.first_block &&
                      block - span.first_block < span.blocks;
        });
    return inside;
}

// Firmware of the newer form keeps a copy of the configuration in each disk's reserve, which begins
// where the layout of the array puts it. The old layout's spans reach into the new layout's reserve, and
// a disk's spans may reach into any reserve, so a block that holds data is never overwritten. A disk that
// is dead or gone must not stand in the way of a clear, so failures are not reported.
void wipe_disk_config(int position, bool in_new_layout) {
    constexpr u8 kWipePattern = 0x55;
    const u32 reserve = layout_reserve(in_new_layout);
    if (!scsi_read_capacity(position) || dev_info[position].capacity < reserve) return;
    const u32 first_reserved = dev_info[position].capacity - (reserve - 1);
    if (in_a_span(controller_copy.image, position, first_reserved)) return;
    wipe_block->fill(kWipePattern);
    std::ignore = scsi_write10(position, first_reserved, std::span{*wipe_block}.first(options.block_size));
}

}  // namespace

void clear_config() {
    if (!ask_yes_no("The existing config will be destroyed !!",
                    "Choose YES to proceed with clearing the configuration, NO or <ESC> to quit."))
        return;
    const bool made_in_new = judge_layout(controller_copy.image);
    for (int position = 0; position < position_count(); ++position)
        if (format32 && controller_copy.image.devices[position].present)
            wipe_disk_config(position, made_in_new);

    clear_model(false);
    bool cleared = false;
    with_new_layout([&] { return cleared = save_config(); });
    restart_absent_devices();
    copy_to_working();
    redraw_device_grid();
    if (cleared) wait_with_help_line("Configuration cleared. Press any key to continue.");
}

}  // namespace config
