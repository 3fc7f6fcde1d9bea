/*
 * Runs `init_all_qel` as a program whose exit status is the number it returns, and checks what it
 * prints, which boards get an entry and what state the machine is left in. Discovery fills the
 * global table `cltr`, and `curr_qel` selects the entry that `current` and `qcmd` work on. The
 * table and the machine outlast the program's end, so the stories go on to use them after the exit
 * status is known.
 */
#include "qellib/470lib/discovery.h"

#include "qellib/470lib/issue.h"
#include "qellib/470lib/table.h"
#include "tests/harness/scenario.h"

using namespace harness;
using namespace qellib;

namespace {

int discover(const platform::Arguments&) { return init_all_qel(); }

// Eleven boards, of which eight get an entry. Counted from 0 in this list, 1, 2 and 10 are passed
// over, and the others are found in the order 9, 8, 7, 6, 5, 3, 4, 0. The text starts with a line
// feed, so it can follow the `pc` line directly.
constexpr const char* kEveryAttachment = R"(
controller = [
    { attach = "mca", slot = 5, device_id = 0x7E65 },
    { attach = "bridge", subsystem_vendor = 0x1234 },
    { attach = "bridge", device_id = 0x22 },
    { attach = "bridge", slot = 2 },
    { attach = "bridge", slot = 3, device_id = 0x21, channels = 1 },
    { attach = "pci-io", device_id = 1, firmware = "2.49" },
    { attach = "pci-io", firmware = "2.50-B-7", board_id = 0x03020077 },
    { attach = "pci-memory", board_id = 0x03025514 },
    { attach = "pci-memory", device_id = 0x11 },
    { attach = "eisa", slot = 15, channels = 5 },
    { attach = "eisa", slot = 3, device_id = 0x78 },
])";

TEST(Discovery, ListsEveryAttachmentInOrderInEveryProcessorMode) {
    for (const std::string pc : {"pc.a20 = true", "pc.a20 = false", "pc = { mode = 'v86', a20 = false }"}) {
        SCOPED_TRACE(pc);
        Scenario{pc + kEveryAttachment}.run(discover, [&](User& user) {
            EXPECT_EQ(user.exit_status(), 8);
            EXPECT_EQ(user.output(),
                      "\nController #0 : EISA slot 15 - 5 channel QEL470. Firmware version V2.42"
                      "\nController #1 : PCI (Flash Memory Corrupted)"
                      "\nController #2 : PCI - 2 channel QEL470PFN0.Firmware version V4.06-0-35"
                      "\nController #3 : PCI - 3 channel Unknown TypeFirmware version V2.50-B-7"
                      "\nController #4 : PCI - 3 channel QEL470P. Firmware Version: 2.49\n"
                      "\nController #5 : PCI - 3 Channel QEL2238P. Firmware version V5.07-0-12"
                      "\nController #6 : PCI - 3 Channel QEL2238P. Firmware version V4.04-0-12"
                      "\nController #7 : MC slot 5 - 2 channel QEL470. Firmware version V2.42");

            const sim::Pc& after = user.machine().pc;
            // `description` holds what the scenario asked for, so the A20 line must be back as it
            // was, on or off.
            EXPECT_EQ(after.keyboard_controller.a20(), after.description.a20);
            // Bit 0 of CR0 is protected mode. It belongs to virtual 8086 mode and must be clear
            // again if the scan started in real mode.
            EXPECT_EQ(after.processor.cr0, after.processor.virtual_8086 ? 0x11u : 0x10u);
            EXPECT_FALSE(after.processor.interrupts_masked);
            // This takes in the boards without an entry, which the scan may have touched as well.
            for (const auto& board : user.machine().boards) EXPECT_TRUE(board->interrupt_enabled);

            // One row for each table entry, in table order; `board` is the index in the machine's
            // own list.
            const struct {
                std::size_t board;
                u8 targets;
                bool has_table;
            } entries[] = {{9, 7, false}, {8, 16, true}, {7, 16, true}, {6, 16, false},
                           {5, 7, false}, {3, 16, true}, {4, 16, true}, {0, 7, false}};
            // The loop variable is the global that `qcmd` reads, so each flush goes to the next
            // entry. The newest traced command then tells which board really received it.
            for (curr_qel = 0; curr_qel < std::ssize(entries); ++curr_qel) {
                EXPECT_EQ(qcmd(CMD_FLUSH, 1, nullptr), kSuccess);
                EXPECT_EQ(user.commands().back().controller, entries[curr_qel].board);
                EXPECT_EQ(current().target, entries[curr_qel].targets);
                EXPECT_EQ(TsopPresent(curr_qel), entries[curr_qel].has_table);
            }
        });
    }
}

// The cases are a machine without controllers, channel counts of 0 and 6, a refused enquiry 0x1C
// on a `pci-io` board, and PCI boards without a PCI BIOS. None may leave an entry or a line of
// output.
TEST(Discovery, SkipsWhatItCannotSizeOrReach) {
    for (const char* machine : {
             "pc.a20 = true",
             "controller = [{ attach = 'eisa', channels = 0 }, { attach = 'mca', channels = 6 }]",
             "controller = [{ attach = 'pci-io', fault = [{ opcode = 0x1C, status = 2 }] }]",
             "pc.pci_bios = false\ncontroller = [{ attach = 'pci-memory' }, { attach = 'bridge' }]",
         }) {
        SCOPED_TRACE(machine);
        Scenario{machine}.run(discover, [](User& user) {
            EXPECT_EQ(user.exit_status(), 0);
            EXPECT_EQ(user.output(), "");
            for (const auto& board : user.machine().boards) EXPECT_TRUE(board->interrupt_enabled);
        });
    }
}

TEST(Discovery, StopsWhenTheTableIsFull) {
    std::string machine = "controller = [{ attach = 'bridge' }, { attach = 'mca' },";
    // With the two above, 35 boards are offered for 32 entries. The comma after the last one is
    // valid in a TOML array.
    for (int i = 0; i < 33; ++i) machine += "{ attach = 'pci-memory', slot = " + std::to_string(i) + " },";
    Scenario{machine + ']'}.run(discover, [](User& user) { EXPECT_EQ(user.exit_status(), 32); });
}

TEST(Discovery, ABoardThatRefusesItsEnquiriesInheritsNothing) {
    // The first board answers and is entered first. The second is counted although it refuses, and
    // its fields must be 0 rather than the values read from the first.
    Scenario{"controller = [{ attach = 'bridge' }, { attach = 'bridge', fault = [{ status = 2 }] }]"}.run(
        discover, [](User& user) {
            EXPECT_EQ(user.exit_status(), 2);
            EXPECT_EQ(cltr[1].ver, 0);
            EXPECT_EQ(cltr[1].flash_size, 0u);
            EXPECT_EQ(cltr[1].brd_hid, 0u);
        });
}

TEST(Discovery, FirmwareWithoutTheHardwareEnquiryIsProbedAndAccepted) {
    // The same enquiry fails with status 2 in the skipped `pci-io` case above; here, with 0x104 on
    // an EISA board, the error is shown, a key is awaited and the board still gets its entry with
    // all 5 channels.
    Scenario{"controller = [{ attach = 'eisa', channels = 5, fault = [{ opcode = 0x1C, status = 0x104 }] }]"}
        .run(discover, [](User& user) {
            EXPECT_EQ(user.output(), "\nError status from QEL = 104H !!\n\nPress any key to proceed ...");
            user.press(' ');
            EXPECT_TRUE(user.printed("#0 : EISA slot 1 - 5 channel"));
            // All ones stand in the field when the enquiry gave no answer to fill it.
            EXPECT_EQ(cltr[0].brd_hid, 0xFFFFFFFF);
        });
}

TEST(Discovery, TheFlashSizeTellsWhetherAQel470pbKeepsATable) {
    // The two boards differ in flash size alone: 256 KB means no table, 512 KB means one.
    Scenario{R"(controller = [{ attach = "pci-memory", board_id = 0x03020010, flash_size = 0x40000 },
                              { attach = "pci-memory", board_id = 0x03020010, flash_size = 0x80000 }])"}
        .run(discover, [](User&) {
            EXPECT_FALSE(TsopPresent(0));
            EXPECT_TRUE(TsopPresent(1));
        });
}

}  // namespace
