// From the command line to the first menu: discovery, the choice of a controller, and the way out.
#include "tests/diag/stories.h"

namespace diag_tests {
namespace {

// The only controller answers opcode 0x05 with an error and so counts as absent. The complaint
// about the file name does not stop the search, and finding nothing still ends with status 0.
TEST(Start, WithoutAControllerItSaysSoAndEnds) {
    Scenario{"controller = [{ attach = 'eisa', fault = [{ opcode = 0x05, status = 0x104 }] }]"}.run(
        diag::main, {"/i", "-B"}, [](User& user) {
            EXPECT_EQ(user.output(),
                      "\nNo valid file name is given to store SCSI device bad block Information"
                      "Disk Array Controller not found. Please verify setup and run the utility again.");
            EXPECT_EQ(user.exit_status(), 0);
        });
}

// The target count shown is one below the configured one, so 4 gives 3. Too large a machine is cut
// down: 9 channels show as 5, and 32 targets as 15. An mca slot is shown one higher than
// described, an eisa slot unchanged. The firmware text depends on board and version: 2.05 becomes
// 2.5 on eisa but stays 2.05 on mca, and on pci-io the long form with a two-digit last part
// appears between 2.59 and 2.60.
TEST(Start, NamesEveryKindOfBoard) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"attach = 'eisa', slot = 8, firmware = '2.05'",
         " 3 Channel - 6 Target  QEL470E in Slot 8                 Firmware:  2.5"},
        {"attach = 'mca', slot = 2, firmware = '2.05'",
         " 2 Channel - 6 Target  QEL470M  in Slot 3                Firmware:  2.05"},
        {"attach = 'pci-io', device_id = 1, firmware = '2.59'",
         " 3 Channel - 6 Target QEL470P #1                          Firmware:  2.59"},
        {"attach = 'pci-io', device_id = 1, firmware = '2.60-A-3'",
         " 3 Channel - 6 Target QEL470P #1                          Firmware: 2.60-A-03"},
        {"attach = 'pci-io'",
         " 3 Channel - 15 Target QEL470PN #1                        Firmware: 3.52-0-02"},
        {"attach = 'pci-memory', board_id = 0x03027715, channels = 9, targets = 32",
         " 5 Channel - 15 Target QEL470PV #1                        Firmware: 4.06-0-35"},
        {"attach = 'pci-memory', board_id = 0x03010011",
         " 2 Channel - 15 Target QEL470PB #1                        Firmware: 4.06-0-35"},
        {"attach = 'bridge'",
         " 3 Channel - 15 Target QEL4410PWZ #1                    Firmware: 5.07-0-12"},
        {"attach = 'eisa', channels = 2, targets = 4, fault = [{ opcode = 0x1C, status = 0x104 }]",
         " 2 Channel - 3 Target  QEL470E in Slot 1"},
    };
    // clang-format on
    for (const auto& [controller, line] : cases) {
        Scenario{"controller = [{ " + controller + " }]"}.run(diag::main, [&](User& user) {
            user.see("DIAGNOSTICS MENU");
            // Only the start of the row is compared. The last case, whose opcode 0x1C fails,
            // therefore claims nothing about what follows the slot.
            EXPECT_TRUE(user.row(2).starts_with("║" + line)) << user.row(2);
        });
    }
}

// Seven boards give four entries, grouped by kind and not in the order of the machine text, where
// mca comes first and eisa last. A board that drops out still uses up its number, which is why the
// single entry of each PCI kind is number 2.
TEST(Start, ListsWhatAnswersAndTestsOnlyTheChosenOne) {
    Scenario scenario{R"(controller = [
        { attach = "mca", slot = 4 },
        { attach = "bridge", subsystem_vendor = 0x1234 },
        { attach = "bridge" },
        { attach = "bridge", device_id = 0x21 },
        { attach = "pci-io", fault = [{ opcode = 0x53, status = 2 }] },
        { attach = "pci-io", board_id = 0x03020007 },
        { attach = "eisa", slot = 3 },
    ])"};
    scenario.run(diag::main, [](User& user) {
        const char* const items[] = {"QEL-470E at Slot  3", "QEL-470P (PCI) #  2", "QEL4410PWZ(PCI)#  2",
                                     "QEL-470M at Slot  5", "═══"};
        // Rows 8 to 12 are checked one after the other; the border in row 12 proves that there is
        // no fifth entry.
        for (int row = 8; const char* const item : items)
            EXPECT_NE(user.row(row++).find(item), std::string::npos) << item;

        const auto& boards = user.machine().boards;
        EXPECT_TRUE(boards[6]->interrupt_enabled);
        user.choose("QEL-470E");
        user.see("QEL470E in Slot 3");
        // The chosen board works with its interrupt switched off, and leaving the program has to
        // switch it on again, as the end of this story checks.
        EXPECT_FALSE(boards[6]->interrupt_enabled);
        user.choose("Device Diagnostics");
        // Index 6 is the board's place in the machine text; in the menu it comes first.
        EXPECT_EQ(user.commands().back().controller, 6u);
        user.press(kEsc, 2);
        EXPECT_EQ(user.exit_status(), 0);
        EXPECT_TRUE(boards[6]->interrupt_enabled);
    });
    // This is a second power-on of the same machine, left from the choice itself, before any board
    // has been chosen.
    scenario.run(diag::main, [](User& user) {
        user.press(kEsc);
        EXPECT_EQ(user.exit_status(), 0);
    });
}

TEST(Start, StopsLookingAtEightControllers) {
    // Ten boards are described, with pci-io and mca first. The eight eisa boards fill the list all
    // the same, so the search order decides, and the other two must not receive a single command.
    std::string machine = "controller = [{ attach = 'pci-io' }, { attach = 'mca' }";
    for (int slot = 1; slot <= 8; ++slot) machine += format(", { attach = 'eisa', slot = %d }", slot);
    Scenario{machine + ']'}.run(diag::main, [](User& user) {
        user.see("QEL-470E at Slot  8");
        EXPECT_EQ(user.controller(0).commands_taken + user.controller(1).commands_taken, 0u);
    });
}

TEST(Start, TheWatchdogEndsAWaitOnEveryBus) {
    for (const std::string attach : {"eisa", "mca", "pci-io", "pci-memory", "bridge"}) {
        Scenario{"controller = [{ attach = '" + attach + "', fault = [{ status = 'silent' }] }]"}.run(
            diag::main, [](User& user) {
                user.see("Adapter not responding to commands.Cannot proceed further.");
                user.see("FATAL ERROR !!. Cannot continue. <RESET> system to restart.");
                EXPECT_EQ(user.exit_status(), 70);
                // This is simulated time, cut to whole seconds, so the wait costs little real
                // time.
                EXPECT_EQ(user.machine().pc.clock.now_ns() / sim::kSecond, 301u);
            });
    }
}

}  // namespace
}  // namespace diag_tests
