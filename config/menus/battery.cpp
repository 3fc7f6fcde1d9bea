/*
 * Shows the state of the battery backup unit and offers to recondition it. The status command
 * comes first; only a battery that needs reconditioning, or has had it, leads on to the second
 * screen, where the user can start the process. Refusals of either command go through
 * report_refusal.
 */
#include "config/menus/battery.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/shell/boxes.h"
#include "protocol/battery.h"

namespace config {
namespace {

// Two refusals have a remedy that the user can be told of. Any other status is treated as a
// controller that does not respond. Must not be called with kSuccess, which would end up there
// too.
void report_refusal(Status status) {
    if (status == kBatteryNotInstalled) {
        message_box(
            "The Battery backup unit is not installed. Power down the controller, install the battery backup unit and try again.");
    } else if (status == kBatteryBusy) {
        message_box("The battery backup unit is busy. Please try the operation after some time.");
    } else {
        fatal_box(kNotResponding);
    }
}

void bbu_recondition() {
    Window work = open_work_window("Recondition Battery Backup Unit");
    work.centre(4, "The reconditioning process may take several hours.");
    if (!ask_yes_no("Do you want to recondition the BBU ?", "Choose YES to recondition the BBU, NO to quit"))
        return;
    // This only starts the process, which then runs in the controller for hours; nothing here
    // waits for it to finish.
    const Status status = qcmd(CMD_BBUCONTROL, {kBatteryRecondition, kBatteryStart});
    if (status != kSuccess) return report_refusal(status);
    wait_with_help_line("BBU reconditioning process started. Press any key to quit.");
}

}  // namespace

void bbu_status() {
    Window work = open_work_window("Battery Backup Unit Status/Activation");
    // Tested before the status command is sent, so other models are never asked about a battery.
    if (!is_pci_model(kModelPB) && !is_pci_model(kModelPH) && !is_pci_model(kModel2238P))
        return message_box("This feature is not supported by the selected controller.");

    BatteryStatus battery{};
    if (const Status status = read_record(CMD_BBUSTATUS, battery, {kBatteryReport}); status != kSuccess)
        return report_refusal(status);
    switch (battery.state()) {
        case BatteryState::invalid: fatal_box(kNotResponding);
        case BatteryState::reconditioning:
            return message_box(
                "The reconditioning process is in progress. This may take several hours to complete. Please try again later.");
        case BatteryState::needs_reconditioning:
            work.centre(
                4,
                "The Battery backup unit needs to be reconditioned. The next screen will allow you to recondition the BBU.");
            break;
        // Whole hours are shown, rounded down: a charge of 200 minutes reads as 3 hours.
        case BatteryState::reconditioned:
            work.centre(
                4,
                format(
                    "The BBU is already reconditioned. The current charge level can supply power for %d hours. The next screen will allow you to recondition the BBU",
                    battery.charge_minutes / 60));
    }
    // The next screen opens a work window of its own, so the text waits here until it has been
    // read.
    screen::wait_for_acknowledgement();
    bbu_recondition();
}

}  // namespace config
