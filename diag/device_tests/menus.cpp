/*
 * Builds the device diagnostics menus and turns the user's choices into an I/O test. The items for
 * quick and complete tests only fill in an IoTest, which is run after choose_test has returned and
 * its menu and device screen are gone. If the slots are still empty by then, the user backed out
 * or picked nothing, and no test is run. Disks, CD-ROMs and tapes share this code and differ in
 * the table entry that is passed along.
 */
#include "diag/device_tests/menus.h"

#include "diag/device_tests/report.h"
#include "diag/device_tests/self_test.h"
#include "diag/device_tests/setup.h"
#include "diag/devices/grid.h"
#include "diag/devices/information.h"
#include "diag/devices/scan.h"
#include "diag/shell/boxes.h"

namespace diag {
namespace {

using namespace screen;

// The tests of one type of device. One without a header is not on offer.
struct TestFamily {
    scsi::DeviceType type;
    const char *title, *none_connected;
    // The header of the chosen test is shown during the run and also handed to the bad block log.
    const char *quick, *nondestructive, *destructive;
};

constexpr TestFamily kDiskTests{scsi::kDisk,
                                "DISK I/O Test",
                                " No DISK is connected to perform this test",
                                "Performing Quick Disk I/O Test",
                                " Performing Non-Destructive Disk I/O Test   ",
                                " Performing Destructive Disk I/O Test   "};
// Slots for a CD-ROM start at disk_read, and the null header disables the destructive item.
constexpr TestFamily kCdromTests{scsi::kCdrom,
                                 "CD-ROM I/O Test",
                                 " No CD-ROM is connected to perform this test",
                                 "Performing Quick CD-ROM I/O Test",
                                 " Performing Non-Destructive CD-ROM I/O Test ",
                                 nullptr};
// The tape states write and erase whichever kind is chosen, so there is no non-destructive test to
// offer.
constexpr TestFamily kTapeTests{scsi::kTape,
                                "TAPE I/O Test",
                                " No TAPE is connected to perform this test",
                                "Performing Quick Tape I/O Test",
                                nullptr,
                                " Performing Destructive Tape I/O Test   "};

// Tells the user itself when there is no such device, so a caller has only to close its menu.
bool any_connected(const TestFamily& family) {
    const bool connected = !devices_of_type(family.type).empty();
    if (!connected) message_box(family.none_connected);
    return connected;
}

bool confirm_destruction() {
    // Held in a variable so that the warning stays on the screen while the question is asked.
    const Window warning = show_warning(
        "All existing data on the media will be destroyed during the test. Exercise caution in using this option.");
    return ask_yes_no("Do you want to proceed with destructive test",
                      "Select <YES> to continue with the test, <NO> to return to previous menu");
}

// These items leave in `test` what is to run once their menus have closed.

MenuResult setup_quick_test(const TestFamily& family, IoTest& test) {
    if (!any_connected(family)) return MenuResult::close;
    // A quick tape test writes from the start of the tape, so it needs consent. A quick disk test
    // saves the blocks past the usable capacity before it writes there, and a quick CD-ROM test
    // starts by reading. A refusal leaves the menu open.
    if (family.type == scsi::kTape && !confirm_destruction()) return MenuResult::stay;
    test = {TestKind::quick, family.quick, quick_test_slots(family.type)};
    return MenuResult::close;
}

MenuResult setup_nondestructive_test(const TestFamily& family, IoTest& test) {
    constexpr TestKind kKind = TestKind::nondestructive;
    // The kind goes both to the picking, where it decides a disk's first state, and into the test,
    // where it decides the buffer size. An empty pick is stored as well and later counts as no
    // test.
    test = {kKind, family.nondestructive, pick_for_complete_test(family.type, kKind)};
    return MenuResult::close;
}

MenuResult setup_destructive_test(const TestFamily& family, IoTest& test) {
    constexpr TestKind kKind = TestKind::destructive;
    if (!confirm_destruction()) return MenuResult::stay;
    TestSlots picked = pick_for_complete_test(family.type, kKind);
    // The second question comes once the devices and ranges are known. If it is refused, `test`
    // stays as it was, and the picked slots are discarded.
    if (!picked.empty() && confirm_destruction()) test = {kKind, family.destructive, std::move(picked)};
    return MenuResult::close;
}

MenuResult complete_test_menu(const TestFamily& family, IoTest& test) {
    if (!any_connected(family)) return MenuResult::close;
    const DeviceScreen devices;
    Menu menu{{4, 55, 6, 23}, family.title};
    menu.add({.text = " 1. Non-Destructive ",
              .action = [&] { return setup_nondestructive_test(family, test); },
              .enabled = family.nondestructive != nullptr});
    menu.add({.text = " 2. Destructive     ",
              .action = [&] { return setup_destructive_test(family, test); },
              .enabled = family.destructive != nullptr});
    run_menu(menu);
    // The outer menu closes too, whatever was chosen here, so that choose_test can return and the
    // test can start.
    return MenuResult::close;
}

IoTest choose_test(const TestFamily& family) {
    // Starts without slots, which is also what the caller sees if the user leaves the menu.
    IoTest test{};
    const DeviceScreen devices;
    Menu menu{{4, 59, 6, 20}, family.title};
    menu.add({" 1. Quick Test    ", [&] { return setup_quick_test(family, test); }});
    menu.add({" 2. Complete Test ", [&] { return complete_test_menu(family, test); }});
    run_menu(menu);
    return test;
}

void io_test_menu(const TestFamily& family) {
    IoTest test = choose_test(family);
    if (!test.test_slots.empty()) run_io_test(std::move(test));
}

}  // namespace

void device_diagnostics() {
    // Comes before the menu, whose items work on the devices found.
    scan_devices();
    const DeviceScreen devices;
    Menu menu{{4, 49, 9, 30},
              "DEVICE DIAGNOSTICS",
              {{" 1. Device Information      ", staying(device_info_item)},
               {" 2. Device self diagnostics ", staying(run_self_tests)},
               {" 3. Hard Disk I/O Test      ", staying([] { io_test_menu(kDiskTests); })},
               {" 4. CD-ROM I/O Test         ", staying([] { io_test_menu(kCdromTests); })},
               {" 5. Tape I/O Test           ", staying([] { io_test_menu(kTapeTests); })}}};
    run_menu(menu);
}

}  // namespace diag
