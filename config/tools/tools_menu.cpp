/*
 * Runs the tools menu over a working copy freshly taken from the controller copy. A fixed table
 * pairs each menu text with a plain function, and three of the entries open the device grid, which
 * hands each picked position on to the action.
 */
#include "config/tools/tools_menu.h"

#include "config/controller/load.h"
#include "config/model/copies.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"
#include "config/tools/backup_restore.h"
#include "config/tools/bad_block_table.h"
#include "config/tools/clear_config.h"
#include "config/tools/device_ops.h"
#include "config/tools/format_drives.h"
#include "config/tools/print_config.h"
#include "config/views/grid.h"

namespace config {
namespace {

constexpr std::pair<const char*, void (*)()> kTools[] = {
    {"1. Bad Block Table", bbt_menu},
    {"2. Error Counts", [] { device_grid(GridMode::error_counts, show_error_counts); }},
    {"3. Format Drive", format_drives},
    {"4. Make Online", [] { device_grid(GridMode::make_online, make_online); }},
    {"5. Kill Drive", [] { device_grid(GridMode::kill, kill_drive); }},
    {"6. Backup/Restore conf", backup_restore_menu},
    {"7. Clear Configuration", clear_config},
    {"8. Print Configuration", print_config},
};

}  // namespace

// Between two tools the working copy is always the controller copy: no tool leaves a change in it.
void tools_menu() {
    const HelpTopic topic{Topic::tools};
    restart_absent_devices();
    // Comes after the restart, so that the grid drawn below shows the states the restart leaves.
    copy_to_working();

    const Window work = open_work_window();
    const Window help = show_help_line(kMenuHelp);
    // Must have a name: a temporary would be destroyed at once and take the picture and the F2 key
    // with it.
    const ShownGrid grid = draw_device_grid();
    Menu menu{{5, 51, 12, 27}, "Tools"};
    for (const auto& [text, tool] : kTools) menu.add({text, staying(tool), "", 0});
    flush_keys();
    menu.run();
    flush_keys();
}

}  // namespace config
