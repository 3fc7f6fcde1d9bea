/*
 * Runs the utility from its options to its exit status. Controllers are looked for before any
 * screen is painted, so a failed search can be reported as plain text. After that the user selects
 * a controller, and either the battery screen or the Main Menu takes over.
 */
#include "config/main.h"

#include "config/access/discovery.h"
#include "config/access/table.h"
#include "config/menus/battery.h"
#include "config/menus/main_menu.h"
#include "config/menus/select_controller.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"
#include "config/views/title.h"
#include "platform/console.h"

namespace config {
namespace {

constexpr int kExitNotFound = 2;

void run_screens() {
    platform::hide_cursor();
    const screen::KeyBinding help_key = install_help_key();
    paint_screen();
    draw_title();
    const Window work = open_work_window();
    const Window help = show_help_line("");
    screen::setup_message_window();

    select_ctrl_menu();
    // Leaving the selection without a controller skips both screens and ends the program normally.
    if (curr_qel != kNoController) options.bbu_only ? bbu_status() : main_menu();
    close_title();
}

}  // namespace

int main(const platform::Arguments& arguments) {
    // A value here means that the options have already settled the run, and it becomes the exit
    // status.
    if (const auto exit_status = parse_options(arguments)) return *exit_status;
    if (init_all_qel() == 0) {
        platform::print("QEL470 not found. Please verify setup and run the utility again.");
        return kExitNotFound;
    }
    run_screens();
    platform::clear_screen();
    return 0;
}

}  // namespace config
