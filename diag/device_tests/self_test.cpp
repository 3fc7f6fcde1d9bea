/*
 * Has the picked devices test themselves at the same time and prints each verdict as it comes in.
 * Slots go from self_test to self_test_done when the command is sent, and to idle when it is
 * judged. They are stepped here and not by the I/O test engine, whose table has no entries for
 * these states. If the user stops the run, commands may still be outstanding, and free_test_slots
 * takes care of their memory.
 */
#include "diag/device_tests/self_test.h"

#include "diag/device_tests/slots.h"
#include "diag/devices/grid.h"
#include "diag/devices/scan.h"
#include "diag/shell/test_run.h"
#include "platform/format.h"
#include "screen/shell.h"

namespace diag {
namespace {

using namespace screen;
using platform::format;

std::string reason_for_failure(const PASS_THRU_REQ& request) {
    // Handled first, since a device that did not answer has given no sense data to explain the
    // failure.
    if (request.status == kSelectionTimeout || request.status == kCommandTimeout)
        return "\n     Selection Time-Out or Command Timed-Out.";
    // A check condition gets past this even with a sense length of 0. A self-test that passed
    // without sense data ends here with no reason to add.
    if (request.status != kScsiCheckCondition && request.sense_length == 0) return "";

    const scsi::Sense sense = sense_of(request);
    std::string reason = format("\n     Sense Code: %x", sense.key());
    // Without additional bytes the sense data ends before the code and the qualifier.
    if (sense.additional_length != 0)
        reason += format(", Additinal Sense Code: %x, ASC Qualifier: %x", sense.code, sense.qualifier);
    return reason;
}

void selftest_step(Window& results, DeviceTestSlot& slot) {
    constexpr u8 kSelfTestBit = 0x04, kSelfTestFlags = 0x90;
    constexpr std::array<u8, 6> kCdb{scsi::kSendDiagnostic, kSelfTestBit};
    if (slot.state == TestState::self_test) {
        slot.send({kCdb, kSelfTestFlags});
        // The memory is busy from here on, so the branch below is reached in a later pass, when
        // the command has ended.
        slot.advance();
    } else if (slot.busy() && !slot.memory.in_use()) {
        const bool passed = succeeded(slot.request());
        print_result_line(results, format("SCSI device present at Channel %d and Target %d %s its self-test",
                                          slot.at.channel, slot.at.target, passed ? "passed" : "failed") +
                                       reason_for_failure(slot.request()));
        error_seen |= !passed;
        slot.state = TestState::idle;
    }
}

TestSlots pick_devices() {
    TestSlots test_slots;
    // Leaves out the controller's own position and the devices already picked.
    device_grid([&](Position at) { return device_at(at).type != kInitiator && !test_slots.contains(at); },
                [&](Position at) {
                    add_slot(test_slots, at, TestState::self_test);
                    return MenuResult::stay;
                });
    return test_slots;
}

// False if the user stops them.
bool see_through(TestSlots& test_slots, Window& results) {
    while (any_busy(test_slots)) {
        for (auto& [at, slot] : test_slots) {
            selftest_step(results, slot);
            // Asked after every device and not once a pass. Returning here leaves the remaining
            // commands running.
            if (platform::key_waiting() && confirm_termination()) return false;
        }
        wait_for_devices(test_slots);
    }
    return true;
}

}  // namespace

void run_self_tests() {
    TestSlots test_slots = pick_devices();
    if (test_slots.empty()) return;

    error_seen = false;
    // A request is enough, because the self-test command transfers no data.
    for (auto& [at, slot] : test_slots) slot.memory.request = platform::allocate_record<PASS_THRU_REQ>();
    drop_slots_without_memory(test_slots);

    const Window work = open_work_window(), help = show_help_line(kTerminateHint);
    const KeyBinding no_full_view = disable_full_view();
    Window results = open_device_result_window(test_slots.size());
    const bool finished = see_through(test_slots, results);
    // Comes after the last use of the slots and also when the run was stopped, so that requests
    // still in use are set aside.
    free_test_slots(test_slots);
    if (finished) report_completion();
}

}  // namespace diag
