/*
 * Reads the controller's bad data table once and lists the entries of the given system drives, one
 * line per block, pausing for a key after every nine lines. If none of the drives has an entry, no
 * window is opened.
 */
#include "config/operations/bad_data.h"

#include "config/access/dispatcher.h"
#include "config/shell/boxes.h"
#include "config/tools/bad_block_table.h"
#include "protocol/jobs.h"

namespace config {

void show_bad_data(std::span<const int> sys_drives) {
    constexpr int kLinesPerPause = 9;
    BadDataTable table{};
    if (read_record(CMD_BADDATA, table) != kSuccess)
        return message_box("Error in reading bad data table from adapter.");
    // Also true of an empty list of drives, which therefore shows nothing.
    if (std::ranges::all_of(sys_drives, [&](int sys_drive) { return table.listed(sys_drive).empty(); }))
        return;

    const Window frame =
        open_block_list("Bad data blocks found on logical drive(s).", "  SysDrv  Block Number  #Blocks ");
    const Window help = show_help_line("Press any key to continue");
    Window lines = open_block_lines();
    int unread = 0;  // counted across drives, or a few entries on each of several would scroll by unseen
    for (const int sys_drive : sys_drives) {
        for (const u32 block : table.listed(sys_drive)) {
            lines.append(
                format("     %1d     %11lx    %5u \n", sys_drive, static_cast<unsigned long>(block), 1));
            // With 5 entries on one drive and 6 on the next, the pause comes after the fourth
            // entry of the second.
            if (++unread % kLinesPerPause != 0) continue;
            // Keys typed ahead would otherwise end the pause at once.
            flush_keys();
            wait_key();
        }
    }
    wait_with_help_line(kEndOfTable);
}

}  // namespace config
