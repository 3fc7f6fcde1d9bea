/*
 * Takes commands from the host, finds the function for each opcode and runs it after a simulated
 * delay. A command first passes the faults of the description, then the checks of opcode,
 * generation and mode. Refusals, too, are reported through the clock rather than from within
 * submit.
 */
#include "sim/firmware/dispatch.h"

#include <algorithm>

#include "sim/firmware/arrays.h"
#include "sim/firmware/battery.h"
#include "sim/firmware/diagnostics.h"
#include "sim/firmware/enquiry.h"
#include "sim/firmware/jobs.h"
#include "sim/firmware/pass_through.h"
#include "sim/firmware/settings.h"
#include "sim/firmware/upgrade.h"

namespace sim {
namespace {

constexpr u64 kQuick = 8 * kMicrosecond;
constexpr u64 kDiskAccess = 450 * kMicrosecond;
constexpr u64 kFlashWrite = 150 * kMillisecond;

// kBoth is the empty optional. In submit, value_or puts the controller's own generation in its
// place, so the comparison cannot fail.
constexpr std::optional<Generation> kBoth, kOlder = Generation::older, kNewer = Generation::newer;

// A command has its effect, and moves its data, when its time is up.
struct Operation {
    u8 opcode;
    std::optional<Generation> generation;
    u64 duration_ns;
    Reply (*perform)(Controller&, const Command&);
};

// Each opcode may appear only once: the search stops at the first match and looks at the
// generation afterwards, so a second entry for the other generation would never be found.
constexpr Operation kOperations[] = {
    {0x02, kBoth, kDiskAccess, transfer_blocks},
    {0x03, kBoth, kDiskAccess, transfer_blocks},
    {0x04, kBoth, kQuick, pass_through},
    {0x05, kOlder, kQuick, enquiry},
    {0x06, kOlder, kFlashWrite, write_configuration},
    {0x07, kOlder, kQuick, read_configuration},
    {0x0A, kBoth, kQuick, flush_cache},
    {0x0B, kBoth, kQuick, read_bad_block_table},
    {0x0C, kBoth, kQuick, job_progress},
    {0x0D, kBoth, kQuick, format_poll},
    {0x0F, kBoth, kQuick, queued_check},
    {0x10, kBoth, 10 * kMillisecond, start_device},
    {0x14, kOlder, kQuick, device_state},
    {0x16, kBoth, kQuick, start_rebuild},
    {0x17, kBoth, kQuick, error_table},
    {0x19, kBoth, kQuick, drive_information},
    {0x1B, kBoth, kQuick, start_check},
    {0x1C, kBoth, kQuick, hardware_enquiry},
    {0x1E, kBoth, kQuick, start_check},
    {0x20, kBoth, kMillisecond, load_image},
    {0x21, kBoth, kMillisecond, store_image},
    {0x22, kBoth, kQuick, program_eeprom},
    {0x25, kNewer, kQuick, read_bad_data_table},
    {0x28, kBoth, kQuick, start_initialization},
    {0x29, kBoth, kQuick, initialization_status},
    {0x2A, kNewer, kFlashWrite, add_capacity},
    {0x2B, kBoth, kQuick, flash_service},
    {0x31, kBoth, 500 * kMillisecond, switch_diagnostic_mode},
    {0x32, kBoth, 300 * kMillisecond, run_board_test},
    {0x33, kBoth, kDiskAccess, transfer_blocks},
    {0x34, kBoth, kDiskAccess, transfer_blocks},
    {0x38, kOlder, kQuick, read_stored_configuration},
    {0x3C, kBoth, kFlashWrite, write_parameters},
    {0x3D, kBoth, kQuick, read_parameters},
    {0x49, kBoth, kFlashWrite, write_label},
    {0x4D, kNewer, kQuick, read_stored_configuration},
    {0x4E, kNewer, kQuick, read_configuration},
    {0x4F, kNewer, kFlashWrite, write_configuration},
    {0x50, kNewer, kQuick, device_state},
    {0x53, kNewer, kQuick, enquiry},
    {0x70, kBoth, kQuick, battery_status},
    {0x71, kBoth, kQuick, recondition_battery},
};

// Counts the command before it looks for a fault, so commands that are later refused or swallowed
// count as well.
const Fault* fault_for(Controller& controller, u8 opcode) {
    const u32 nth_of_all = ++controller.commands_taken;
    const u32 nth_of_its_kind = ++controller.commands_taken_by_opcode[opcode];
    for (const Fault& fault : controller.description.faults) {
        if (fault.opcode && *fault.opcode != opcode) continue;
        // A fault for opcode 0x02 with nth 3 strikes the third 0x02; without an opcode it strikes
        // the third command of any kind. Without nth it strikes every command that it fits. The
        // first fault in the list that applies wins.
        if (!fault.nth || *fault.nth == (fault.opcode ? nth_of_its_kind : nth_of_all)) return &fault;
    }
    return nullptr;
}

void refuse(Controller& controller, const Command& command, u16 status) {
    // The command is captured by value because the caller's reference may be gone when the time is
    // up.
    controller.clock.after(kQuick, [&controller, command, status] { controller.finish(command, status); });
}

}  // namespace

void submit(Controller& controller, const Command& command) {
    if (const Fault* const fault = fault_for(controller, command.opcode())) {
        // A fault without a status swallows the command: nothing is scheduled, and the host gets
        // no answer.
        if (fault->status) refuse(controller, command, *fault->status);
        return;
    }
    const auto operation = std::ranges::find(kOperations, command.opcode(), &Operation::opcode);
    const Generation generation = controller.description.generation;
    // An opcode of the other generation is refused just like one that does not exist.
    if (operation == std::end(kOperations) || operation->generation.value_or(generation) != generation)
        return refuse(controller, command, kUnknownOpcode);
    // The mode is judged on submission, not when the delay ends. A command sent while a mode
    // switch is still pending is therefore measured against the old mode.
    if (!suits_mode(controller, command)) return refuse(controller, command, kWrongMode);

    // The operation is held as a pointer into the constant table, which outlives any delay.
    controller.clock.after(controller.clock.roughly(operation->duration_ns),
                           [&controller, command, operation] {
                               // A handler that returns no status leaves the command open, and
                               // finish is not called for it here.
                               if (const Reply status = operation->perform(controller, command))
                                   controller.finish(command, *status);
                           });
}

}  // namespace sim
