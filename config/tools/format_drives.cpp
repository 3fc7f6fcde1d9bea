/*
 * Lets the user mark disks in the grid, formats them side by side, polls until each has ended and
 * then starts those that succeeded. The disk states in the working copy carry the progress: FMT
 * once marked, then finished or failed, and positions_in picks the disks for the next step by
 * them. These are passing marks, so the working copy is refreshed before the grid is drawn again.
 */
#include "config/tools/format_drives.h"

#include "config/access/table.h"
#include "config/access/watchdog.h"
#include "config/controller/format.h"
#include "config/controller/scan.h"
#include "config/model/copies.h"
#include "config/model/devices.h"
#include "config/shell/boxes.h"
#include "config/views/grid.h"
#include "platform/clock.h"

namespace config {
namespace {

std::vector<int> positions_in(DeviceState state) {
    std::vector<int> positions;
    for (int position = 0; position < position_count(); ++position)
        if (working.dev_state[position] == state) positions.push_back(position);
    return positions;
}

// Only sets a mark; nothing is sent to the disk yet. The grid stays open so that more disks can be
// marked.
MenuResult mark_format(int position) {
    if (ask_yes_no("All DATA will be LOST Proceed with Format ?",
                   "Choose YES to Format, NO or <ESC> to Previous Menu."))
        working.dev_state[position] = FMT;
    return MenuResult::stay;
}

void format_failed_box(std::string_view text, int position) {
    Window box{{platform::kScreenRows - 6, 0, 4, platform::kScreenColumns}, Look::alert, Border::twin};
    box.centre(0, text);
    box.centre(1,
               format("%s %x  %s %d", "Channel #", channel_at(position), "Target ID", target_at(position)));
    screen::wait_for_acknowledgement();
}

// True if the format has ended.
bool look_at_format(int position) {
    const FormatState state = format_poll(position);
    if (state == FormatState::running) return false;
    if (state == FormatState::failed) format_failed_box("FORMAT Failed on Device.", position);
    // The outcome goes into the state because the position itself is about to leave the list of
    // running formats.
    working.dev_state[position] = state == FormatState::failed ? kFormatFailed : kFormatFinished;
    return true;
}

// A failure's box may stand all night, so the watchdog only judges a pass in which nothing ended.
void wait_for_formats(std::vector<int> running) {
    // The list is a copy that shrinks as formats end; the caller's stays whole. If one of three
    // disks ends in a pass, the other two are polled again at once, without the watchdog or the
    // idle call.
    stamp_long_operation();
    while (!running.empty()) {
        if (std::erase_if(running, look_at_format) > 0) continue;
        cmd_watchdog(kLongOperationLimitS);
        platform::idle();
    }
}

void run_formats(const std::vector<int>& marked) {
    const Window busy = show_help_line("Formatting all the selected drives, please wait ...");
    // All formats are started before the first poll, so that they run at the same time.
    for (const int position : marked) format_device(position);
    wait_for_formats(marked);
    for (const int position : positions_in(kFormatFinished)) {
        // The working state now holds a progress mark, so the state to start the disk in comes
        // from the controller copy. Disks whose format failed are not started.
        const bool started = start_device(position, controller_copy.dev_state[position]).succeeded();
        set_usable_sizes(position, 1);
        if (!started) format_failed_box("Failed to start Device after formatting.", position);
    }
}

}  // namespace

void format_drives() {
    device_grid(GridMode::format, mark_format);
    // Taken before the formats run, since they overwrite the FMT marks.
    const std::vector<int> marked = positions_in(FMT);
    if (marked.empty()) return;

    const bool confirmed = ask_yes_no("Do you really want to FORMAT selected drives?",
                                      "Choose YES to Format selected drives, NO or <ESC> to Main Menu");
    if (confirmed) run_formats(marked);
    // Needed after a NO as well, or the FMT marks would stay in the working copy.
    copy_to_working();
    redraw_device_grid();
    if (confirmed) wait_with_help_line("Formatting completed. Press any key to continue.");
}

}  // namespace config
