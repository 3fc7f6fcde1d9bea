/*
 * Runs the utility from the command line to the exit. main reads the options, looks for
 * controllers and, if there is one, calls diagnose_a_controller, which puts up the windows, has
 * the user choose a controller and runs the menu. qeli_dis and qeli_en bracket that menu for the
 * chosen controller.
 */
#include "diag/main.h"

#include "diag/access/commands.h"
#include "diag/access/discovery.h"
#include "diag/board/menus.h"
#include "diag/controller_choice.h"
#include "diag/device_tests/menus.h"
#include "diag/device_tests/slots.h"
#include "diag/shell/boxes.h"
#include "diag/shell/options.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace diag {
namespace {

using namespace screen;

Window draw_title() {
    Window title_window = open_title_window();
    title_window.centre(0, "Tarlo Disk Array Controller - Diagnostics Utility, Version 3.05     04/29/98");
    return title_window;
}

void diagnostics_menu() {
    Menu menu{
        {5, 27, 6, 26},
        "DIAGNOSTICS MENU",
        {{" 1. Board Diagnostics  ", staying(board_diagnostics),
          "Use this option to diagnose the Disk Array Controller hardware. This test diagnoses the DRAM, NVRAM, SCSI I/O Processor, SCSI cable and the System Interface present in the controller.",
          4},
         {" 2. Device Diagnostics ", staying(device_diagnostics),
          "Use this option to evaluate the SCSI devices connected to the controller. This option performs Destructive, Non Destructive test and self diagnostics test.",
          4}}};
    run_menu(menu, "Use the cursor keys, hit <ENTER> to select, <ESC> to Quit");
}

void diagnose_a_controller() {
    platform::hide_cursor();
    Window title_window = draw_title();
    const Window work = open_work_window(), help = show_help_line(" ");
    setup_message_window();
    // Without a choice the function ends before qeli_dis, so the pair is skipped as a whole.
    if (!select_ctrl_menu()) return;

    show_ctrl_line(title_window);
    qeli_dis(current_controller());
    diagnostics_menu();
    // The wait comes before qeli_en, so commands still outstanding are dealt with first.
    wait_for_abandoned_commands();
    qeli_en(current_controller());
}

}  // namespace

int main(const platform::Arguments& arguments) {
    read_command_line(arguments);
    // Read before a window is opened, and set again only after diagnose_a_controller has returned
    // and its windows are gone.
    const u8 saved_video_mode = platform::video_mode();
    if (init_all_qel() > 0) {
        diagnose_a_controller();
    } else {
        platform::print("Disk Array Controller not found. Please verify setup and run the utility again.");
        platform::delay_ms(200);
    }
    platform::set_video_mode(saved_video_mode);
    return 0;
}

}  // namespace diag
