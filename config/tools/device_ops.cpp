#include "config/tools/device_ops.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/load.h"
#include "config/controller/scan.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/model/sizes.h"
#include "config/shell/boxes.h"

namespace config {
namespace {

// The model follows the controller, whether or not the device answers afterwards.
StartResult change_state(int position, DeviceState state) {
    const Window busy = show_help_line(kStartingDrives);
    const StartResult result = start_device(position, state);
    set_usable_sizes(position, 1);
    if (result.accepted) note_device_state(position, state);
    return result;
}

}  // namespace

MenuResult show_error_counts(int position) {
    ErrorTable table{};
    if (read_record(CMD_ERRTABLE, table) != kSuccess) {
        message_box(
            "Failed to get error table from adapter. Cannot show error count for the device selected.");
        return MenuResult::stay;
    }
    const ErrorCounts& counts = table[position];
    Window window{{16, 52, 8, 26}, Look::normal, Border::twin};
    window.write(0, 1, format("%s %x", "Channel #     :", channel_at(position)));
    window.write(1, 1, format("%s %d", "Target ID     :", target_at(position)));
    window.write(2, 1, format("%s %4d", "Parity Errors :", counts.parity));
    window.write(3, 1, format("%s %4d", "Soft Errors   :", counts.soft));
    window.write(4, 1, format("%s %4d", "Hard Errors   :", counts.hard));
    window.write(5, 1, format("%s %4d", "Misc. Errors  :", counts.miscellaneous));
    wait_with_help_line("Press any key to continue");
    return MenuResult::stay;
}

MenuResult make_online(int position) {
    if (!working.dev_slot[position]) {
        message_box(
            "Cannot make drive Online as this drive has been probably replaced by a Standby drive. It is no longer a part of any System drive.");
        return MenuResult::stay;
    }
    message_box(
        "Warning: Making a drive ONLINE has unpredictable results and could cause data to be corrupted.");
    if (!ask_yes_no("Do you really want to make drive ONLINE ?",
                    "Choose YES to make drive ONLINE, NO or <ESC> to Previous Menu"))
        return MenuResult::stay;

    // Every start measures the disk anew. One smaller than its spans and the reserve, as a replacement or a
    // format to larger blocks can leave it, cannot hold its part of the drives. So it is measured first in
    // the state that it holds, and only one that can serve is put online: whichever start is refused or
    // goes unanswered, no array is left relying on a disk that cannot serve.
    const auto can_serve = [&](StartResult result) {
        return result.present && disk_can_serve(controller_copy.image, position, new_layout);
    };
    constexpr const char* kLeftDead = "Failed to start the device. The state of the Device is DEAD.";
    settle_layout();
    const StartResult measured = change_state(position, controller_copy.dev_state[position]);
    if (!measured.accepted || !can_serve(measured)) {
        message_box(kLeftDead);
        return MenuResult::close;
    }
    const StartResult result = change_state(position, ONL);
    if (!result.accepted) {
        message_box(kLeftDead);
    } else if (!can_serve(result)) {  // measured again, it falls short now
        message_box(change_state(position, DED).accepted
                        ? kLeftDead
                        : "Failed to start the device. The state of the Device is ONLINE.");
    }
    return MenuResult::close;
}

MenuResult kill_drive(int position) {
    if (working.dev_state[position] == ONL)
        message_box(
            "Warning: If the selected physical device contains a non-redundant system drive (RAID 0, 7) all data on the Raid 0 or Raid 7 will be lost.");
    if (!ask_yes_no("Do you really want to KILL the drive ?",
                    "Choose YES to KILL drive, NO or <ESC> to Previous Menu."))
        return MenuResult::stay;

    if (!change_state(position, DED).accepted)
        message_box("Failed to  kill the device. The state of the device is ONLINE.");
    return MenuResult::close;
}

}  // namespace config
