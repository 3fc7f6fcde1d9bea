#include "config/operations/rebuild.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/access/watchdog.h"
#include "config/controller/format.h"
#include "config/controller/load.h"
#include "config/controller/scan.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/model/sizes.h"
#include "config/operations/bad_data.h"
#include "config/operations/job_state.h"
#include "config/operations/job_window.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"
#include "config/tools/bad_block_table.h"
#include "config/views/grid.h"
#include "platform/clock.h"

namespace config {
namespace {

MenuResult refuse(const char* reason) {
    message_box(reason);
    return MenuResult::stay;
}

std::vector<int> affected_drives(int position) {
    std::vector<int> affected;
    for (int n = 0; n < working.image.drive_count; ++n) {
        const SYS_DRIVE& drive = working.image.drives[n];
        if (drive_in_sys_drive(position, drive) && has_usable_redundancy(drive)) affected.push_back(n);
    }
    return affected;
}

bool format_disk(int position) {
    const Window busy = show_help_line("Formatting drive, please wait ...");
    format_device(position);
    stamp_long_operation();
    for (;; platform::idle()) {
        if (const FormatState state = format_poll(position); state != FormatState::running)
            return state == FormatState::finished;
        cmd_watchdog(kLongOperationLimitS);
    }
}

bool start_disk(int position) {
    const Window busy = show_help_line(kStartingDrives);
    const StartResult result = start_device(position, start_state(working.dev_state[position]));
    set_usable_sizes(position, 1);
    return result.succeeded();
}

// Null if the disk can take its place: as for Make Online, it must hold its spans and the reserve behind
// them. A disk shown UNF may only have been spinning up at the load, or have another block length, which
// a format would change along with its size; either way only the start before the rebuild tells.
const char* why_unfit(int position) {
    if (disk_can_serve(controller_copy.image, position, new_layout)) return nullptr;
    return scan_state[position] == UNF
               ? "Cannot rebuild this drive as it cannot be used without a format."
               : "Cannot rebuild this drive as it is too small for its place in the System drive(s).";
}

template <typename StateRecord>
bool reads_online(CommandCode opcode, Parameters device) {
    StateRecord reply{};
    return read_record(opcode, reply, device) == kSuccess && reply.status == ONL;
}

MenuResult run_rebuild(int position, const std::vector<int>& affected) {
    static platform::Resident<BadBlockTable> table;  // the controller's to use for as long as the job runs
    const Parameters device{channel_at(position), target_at(position)};
    JobWindow window{affected};
    Window help = show_help_line("Rebuild in progress ...");
    if (const Status status = qcmd(CMD_REBUILD, device, bytes_of(*table)); status != kSuccess)
        return refuse(status == kRebuildRunning ? "Cannot rebuild drive - Rebuild already in progress."
                                                : "Asynchronous Rebuild Failed.");
    window.follow(JobWindow::Job::rebuild);
    read_back_after_job(JobChanges::states);
    const bool online =
        format32 ? reads_online<PHYS_DRV>(CMD_DEVSTATE2, device) : reads_online<P_D_E>(CMD_DEVSTATE, device);
    help.close();

    if (!online) {
        wait_with_help_line("Rebuild Failed. Press any key to continue.");
        show_bbt(kRebuildTable);
        return MenuResult::stay;
    }
    // The disk's own state decides, also where the configuration could not be read back.
    note_device_state(position, ONL);
    redraw_device_grid();
    if (format32) show_bad_data(affected);
    wait_with_help_line("Rebuild completed successfully. Press any key to continue.");
    return MenuResult::close;
}

MenuResult rebuild_drive(int position) {
    if (!working.dev_slot[position])
        return refuse(
            "Cannot rebuild this drive as this physical drive has probably been replaced by a Standby drive. It is no longer a part of any System drive.");
    const std::vector<int> affected = affected_drives(position);
    if (affected.empty())
        return refuse("Cannot Rebuild this drive as it is part of non-redundant System drive(s).");
    // The layout is judged with every sound disk measured, which may start one that was still spinning
    // up at the load. A disk that the load has measured is refused before anything is sent to it.
    settle_layout();
    if (const char* const unfit = scan_state[position] == UNF ? nullptr : why_unfit(position))
        return refuse(unfit);

    const Answer format_first =
        ask_yes_no_or_escape("Do you want to Format before rebuilding ?",
                             "Choose YES to format the drive before rebuild, NO to just rebuild");
    if (format_first == Answer::escape) return MenuResult::stay;
    if (format_first == Answer::yes && !format_disk(position))
        return refuse("Format Failed. Cannot continue with rebuild.");
    // The start measures the disk anew, in the state that it holds: one that falls short now is left so.
    if (!start_disk(position)) return refuse("Cannot continue with Rebuild as Failed to start the drive.");
    if (const char* const unfit = why_unfit(position)) return refuse(unfit);
    return run_rebuild(position, affected);
}

}  // namespace

void rebuild_item() {
    const HelpTopic topic{Topic::rebuild};
    copy_to_working();
    Window work = open_work_window();
    work.write(0, 36, "REBUILD");
    const ShownGrid grid = draw_device_grid();
    device_grid(GridMode::rebuild, rebuild_drive);
}

}  // namespace config
