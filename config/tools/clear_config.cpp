#include "config/tools/clear_config.h"

#include <tuple>

#include "config/access/table.h"
#include "config/controller/load.h"
#include "config/controller/pass_thru.h"
#include "config/controller/save.h"
#include "config/controller/scan.h"
#include "config/model/copies.h"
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

// Firmware of the newer form keeps a copy of the configuration in each disk's reserve. A disk that is
// dead or gone must not stand in the way of a clear, so failures are not reported.
void wipe_disk_config(int position) {
    constexpr u8 kWipePattern = 0x55;
    if (!scsi_read_capacity(position) || dev_info[position].capacity < kNewLayoutReserve) return;
    wipe_block->fill(kWipePattern);
    std::ignore = scsi_write10(position, dev_info[position].capacity - (kNewLayoutReserve - 1),
                               std::span{*wipe_block}.first(options.block_size));
}

}  // namespace

void clear_config() {
    if (!ask_yes_no("The existing config will be destroyed !!",
                    "Choose YES to proceed with clearing the configuration, NO or <ESC> to quit."))
        return;
    for (int position = 0; position < position_count(); ++position)
        if (format32 && controller_copy.image.devices[position].present) wipe_disk_config(position);

    clear_model(false);
    bool cleared = false;
    with_new_layout([&] { return cleared = save_config(); });
    restart_absent_devices();
    copy_to_working();
    redraw_device_grid();
    if (cleared) wait_with_help_line("Configuration cleared. Press any key to continue.");
}

}  // namespace config
