/*
 * Shows the menus of board tests between two commands that switch the controller's diagnostic
 * mode. board_diagnostics sends the first command, opens the top menu, and sends the second once
 * that menu returns. A menu item either opens a sub-menu or holds a list of pointers to steps,
 * which passes_of turns into an action that calls run_passes. The order of a list is the order in
 * which its tests run.
 */
#include "diag/board/menus.h"

#include <tuple>

#include "diag/access/commands.h"
#include "diag/access/transports.h"
#include "diag/board/pass_loop.h"
#include "diag/shell/boxes.h"
#include "diag/shell/test_run.h"

namespace diag {
namespace {

using namespace screen;

// The list moves into the closure because the item runs after this call has returned. The pointers
// in it stay valid, as they name constants that last as long as the program.
std::function<MenuResult()> passes_of(std::vector<const BoardStep*> steps,
                                      bool (*confirm_stop)() = confirm_termination) {
    return staying([steps = std::move(steps), confirm_stop] { run_passes(steps, confirm_stop); });
}

// This question takes three rows.
bool confirm_end_of_ram_fill() { return ask_yes_no(kTerminateHelp, kTerminateHelp, {.top_row = 16}); }

// `work` is not used again, but it has to live until run_menu returns, since the menu is shown
// over it.
void run_sub_menu(Rect place, std::string_view title, std::vector<MenuItem> items) {
    const Window work = open_work_window();
    Menu menu{place, title, std::move(items)};
    run_menu(menu);
}

// clang-format off
void memory_test_menu() {
    // Within each pass the fill comes before the verify, so the verify finds memory that has just
    // been filled. Item 4 brings its own stop question, while the others take the default one.
    run_sub_menu({5, 30, 9, 19}, "MEMORY TEST", {
        {" 1. All Tests  ", passes_of({&test_dram, &test_nvram, &test_dram_fill, &test_dram_verify}),
         "Use this option to diagnose the DRAM & NVRAM in the controller.", 4},
        {" 2. DRAM Test  ", passes_of({&test_dram}),
         "Use this option to diagnose the DRAM in the controller.", 4},
        {" 3. NVRAM Test ", passes_of({&test_nvram}),
         "Use this option to diagnose the NVRAM in the controller.", 4},
        {" 4. RAM Fill   ", passes_of({&test_dram_fill}, confirm_end_of_ram_fill),
         "Use this option to diagnose the BBU in the controller.", 4},
        {" 5. RAM Verify ", passes_of({&test_dram_verify}),
         "Use this option to diagnose the BBU in the controller.", 8}});
}

// The DMA test can be reached from this menu only. The full run in board_diagnostics_menu takes
// the other two tests from here and leaves it out.
void transfer_logic_menu() {
    run_sub_menu({5, 20, 8, 40}, "TRANSFER LOGIC TEST", {
        {" 1. All Tests                       ", passes_of({&test_bmic, &test_loopback, &test_dma}),
         "Use this option to diagnose the System Interface controller, Data Transfer Mechanism and DMA Transfer.", 4},
        {" 2. Host Interface Controller Tests ", passes_of({&test_bmic}),
         "Use this option to diagnose the System Interface controller.", 4},
        {" 3. Loop-Back Tests                 ", passes_of({&test_loopback}),
         "Use this option to diagnose the System Interface data transfer mechanism.", 4},
        {" 4. DMA Tests                 ", passes_of({&test_dma}),
         "Use this option to diagnose the Data Transfer between the system and the controller.", 4}});
}

// The lists name no channels, because run_step takes a test of this kind through every channel
// itself.
void scsi_interface_menu() {
    run_sub_menu({5, 27, 7, 25}, "SCSI INTERFACE TEST", {
        {" 1. All Tests        ", passes_of({&test_scsi_cable, &test_scsi_parity}),
         "Use this option to diagnose the SCSI interface (all channels).", 4},
        {" 2. SCSI Cable Test  ", passes_of({&test_scsi_cable}),
         "Use this option to diagnose the SCSI cable (all channels).", 9},
        {" 3. SCSI Parity Test ", passes_of({&test_scsi_parity}),
         "Use this option to diagnose the Parity on the SCSI bus (all channels).", 9}});
}

// The address and SCSI loop-back tests have no item of their own here. They run as part of item 1,
// or in the full run of the menu above.
void siop_test_menu() {
    run_sub_menu({5, 22, 9, 35}, "SCSI I/O PROCESSOR TEST", {
        {" 1. All Tests                  ",
         passes_of({&test_siop_data, &test_siop_address, &test_siop_scripts, &test_scsi_loopback}),
         "Use this option to diagnose the SCSI I/O processors in the controller.", 8},
        {" 2. SIOP Data Tests            ", passes_of({&test_siop_data}),
         "Use this option to diagnose the SCSI I/O processor's Data Interface.", 9},
        {" 3. SIOP Automation            ", passes_of({&test_siop_scripts}),
         "Use this option to diagnose the SCSI I/O processor's Script operations.", 9}});
}

// Item 1 has a list of its own and is not the sum of the sub-menus. It leaves out the RAM fill,
// the RAM verify and the DMA test, and adds test_siop_bmic_loopback, which no other item runs. A
// new test therefore has to be added here as well if the full run is to include it.
void board_diagnostics_menu() {
    run_sub_menu({5, 24, 10, 32}, "BOARD DIAGNOSTICS", {
        {" 1. All Tests               ",
         passes_of({&test_dram, &test_nvram, &test_bmic, &test_loopback, &test_scsi_cable, &test_scsi_parity,
                    &test_siop_data, &test_siop_address, &test_siop_scripts, &test_scsi_loopback,
                    &test_siop_bmic_loopback}),
         "Use this option to diagnose the DRAM, NVRAM, Transfer Logic, SCSI interface and SCSI I/O Processors of the controller.", 4},
        {" 2. Memory Test             ", staying(memory_test_menu),
         "Use this option to diagnose the DRAM, NVRAM, RAM Fill and RAM Verify in the controller.", 4},
        {" 3. Transfer Logic Test     ", staying(transfer_logic_menu),
         "Use this option to diagnose the System Interface controller, Data Transfer Mechanism and DMA Transfer.", 4},
        {" 4. SCSI Interface Test     ", staying(scsi_interface_menu),
         "Use this option to diagnose the SCSI interface (all channels).", 4},
        {" 5. SCSI I/O Processor Test ", staying(siop_test_menu),
         "Use this option to diagnose the SCSI I/O processors in the controller.", 9}});
}
// clang-format on

bool confirm_board_diag() {
    // The window lives until the answer has been worked out, so the warning is still there while
    // the question is asked.
    Window warning{{6, 40, 12, 35}, Look::banner, Border::twin};
    warning.centre(1, "  !!!! WARNING !!!!");
    warning.write(
        2, 1,
        "Disk diagnostics cannot be done after completing the board diagnostic during this time, In order to do disk diagnostic after board diagnostic you need to <POWER DOWN> / <RESET> the system after completing the diagnostics.");
    return ask_yes_no(" Do you want to do board diagnostic ?",
                      " Select <YES> to proceed with board diagnostic, <NO> to exit");
}

// One command enters the mode and the next leaves it. If it is refused, the tests' results will say so.
void switch_diagnostic_mode(const CLTR& c) { std::ignore = qcmd(c, CMD_DIAGMODE, nullptr); }

}  // namespace

void board_diagnostics() {
    const CLTR& c = current_controller();
    const bool needs_hard_reset = c.kind == CtrlKind::micro_channel;
    // A refusal has to return before the first mode command, as the second one would not be sent
    // either.
    if (needs_hard_reset && !confirm_board_diag()) return;

    Window help = show_help_line(" Setting controller in Diagnostic mode, please wait....");
    // From here to the second switch there must be no early return, or the controller would be
    // left in diagnostic mode.
    switch_diagnostic_mode(c);
    board_diagnostics_menu();

    help = show_help_line(" Returning controller from Diagnostic mode, please wait...");
    switch_diagnostic_mode(c);
    if (needs_hard_reset) {
        // This comes before the reset box, with which the Micro Channel path ends.
        qeli_en(c);
        reboot_box();
    }
    // The kind needs no check here, since reset_qel itself picks out the boards that it applies
    // to.
    reset_qel(c);
}

}  // namespace diag
