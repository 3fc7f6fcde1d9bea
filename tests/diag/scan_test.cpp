// The device scan, what is shown of it, and the devices' self-tests.
#include "tests/diag/stories.h"

namespace diag_tests {
namespace {

// Being listed and being testable are separate things: seven devices answer the scan and reach the
// file, but the screen offers fewer of them for testing.
TEST(Scan, ListsWhatAnswersAndShowsWhatCanBeTested) {
    Scenario scenario{machine_with(R"(
        { at = "0:0", blocks = 20001, vendor = "ACME", product = "BIG ONE", revision = "7a" },
        { at = "0:1", type = "printer" }, { at = "0:2", block_size = 0 }, { at = "0:3", blocks = 100 },
        { at = "1:4", type = "tape" }, { at = "1:5", type = "cdrom", medium = false },
        { at = "2:15", type = "cdrom" })")};
    // The long name has to reach the file system uncut. The listing is 7 records of 43 characters,
    // 301 in all, so any of these 1000 old characters left behind would break the exact comparison
    // below.
    const std::string name = "a name of more than twenty characters.txt";
    scenario.write_file(name, std::string(1000, 'x'));
    scenario.run(diag::main, {"-i", "-b", "-I", name}, [&](User& user) {
        user.choose("Device Diagnostics");
        // The file is complete as soon as the menu item has been chosen. Each record starts with a
        // line break and pads vendor, product and revision to 8, 16 and 4 characters, each
        // followed by a space.
        EXPECT_EQ(scenario.read_file(name),
                  "\r\n 0:00 DSK ACME     BIG ONE          7a   \r\n 0:01 PRN SIM      SIM DEVICE       1.0  "
                  "\r\n 0:02 DSK SIM      SIM DISK         1.0  \r\n 0:03 DSK SIM      SIM DISK         1.0  "
                  "\r\n 1:04 TAP SIM      SIM TAPE         1.0  \r\n 1:05 CDR SIM      SIM CD-ROM       1.0  "
                  "\r\n 2:15 CDR SIM      SIM CD-ROM       1.0  ");
        user.see("TAP");
        for (const char* const hidden : {"PRN", "CDR", "INI"}) user.see_no(hidden);
        // The disk with block_size = 0 is in the file, but its row on the screen stays without a
        // DSK.
        EXPECT_EQ(user.row(12).find("DSK"), std::string::npos);  // target 2

        user.press(kF2);
        user.press(kPageDown, 2);
        // CDR was absent before F2, so the key must open a view that includes devices the first
        // one leaves out.
        user.see("CDR");
        user.press(kEsc);

        user.choose("Device Information");
        // The first element fixes the type for the braced ones after it. Sizes are rounded down:
        // with blocks of 512 bytes, 20001 blocks are 9.77 MB and show as 9, and 100 blocks show as
        // 0. No device was described at 1:7, yet that entry can be picked as well.
        for (const auto& [channel, target, line] : {std::tuple{0, 0, "Size     : 9 MB"},
                                                    {0, 3, "Size     : 0 MB"},
                                                    {1, 7, "Model No : WIDE SCSI"},
                                                    {2, 15, "Size     : 644 MB"}}) {
            user.pick_device(channel, target);
            user.see(line);
            user.see(format("Target   : %02d", target));
            user.press(' ');
        }
    });
}

// With nth = 3 the second reading of the capacity fails and the disk is still listed. With nth = 4
// the third one fails and the disk is gone.
TEST(Scan, OnlyTheThirdReadCapacityCounts) {
    for (const int nth : {3, 4}) {  // the first pass-through is the INQUIRY
        Scenario{
            machine_with("{ at = '0:0' }", format("fault = [{ opcode = 4, nth = %d, status = 2 }]", nth))}
            .run(diag::main, [&](User& user) {
                user.choose("Device Diagnostics");
                EXPECT_EQ(user.shows("DSK"), nth == 3);
            });
    }
}

TEST(Scan, ADamagedConfigurationIsFatal) {
    for (const auto& [status, words] : {std::pair{0x002, "checksum error in the configuration"},
                                        {0x105, "between NVRAM & EEPROM"},
                                        {0x106, "before running this utility"},
                                        {0x107, "on Read FLASH configuration"}}) {
        // The status enters the machine text in decimal, so 0x105 is written as 261.
        Scenario{machine_with("", format("configuration_status = %d", status))}.run(
            diag::main, [&](User& user) {
                user.choose("Device Diagnostics");
                user.see(words);
                EXPECT_EQ(user.exit_status(), 70);
            });
    }
}

TEST(SelfTest, ReportsEachDevice) {
    Scenario scenario{machine_with(R"(
        { at = "0:0" }, { at = "0:1", failing_operations = [0x1D] }, { at = "1:2", type = "tape" },
        { at = "1:9", busy_operations = [0x1D] })")};
    scenario.run(diag::main, [](User& user) {
        choose_each(user, {"Device Diagnostics", "self diagnostics"});
        for (const auto& [channel, target] : {std::pair{0, 0}, {0, 1}, {1, 2}, {1, 9}})
            user.pick_device(channel, target);
        EXPECT_EQ(user.text_in(Look::cursor), "");  // the controller itself cannot be picked
        // The tape was picked while it was still there and vanishes before Esc starts the run, so
        // its test has to cope with a device that no longer answers.
        user.controller().devices.erase({1, 2});
        user.press(kEsc);
        user.see("Channel 0 and Target 0 passed its self-test");
        user.see("Target 1 failed its self-test Sense Code: 4, Additinal Sense Code: 40, ASC Qualifier: 80");
        user.see("Channel 1 and Target 9 failed its self-test");
        user.see("Selection Time-Out or Command Timed-Out.");
        user.see(kWentWrong);

        // The second run takes only the good device: errors met in the first one must not carry
        // over into its verdict.
        user.press(' ');
        user.choose("self diagnostics");
        user.pick_device(0, 0);
        user.press(kEsc);
        user.see(kWentWell);
    });
}

TEST(SelfTest, AStoppedOneKeepsItsRequestsAndLeavesNothingToRun) {
    Scenario{machine_with("{ at = '0:0' }, { at = '0:1', silent_operations = [0x1D] }")}.run(
        diag::main, [](User& user) {
            choose_each(user, {"Device Diagnostics", "self diagnostics"});
            user.press(kEnter, 2);
            // The pause has to be armed before Esc, because the run starts and is interrupted
            // inside that key press.
            pause_after(user, 0x1D, 2);
            user.press(kEsc);
            terminate_run(user);
            user.pass_time(5);  // the simulator stops at a write into memory that was given back

            user.choose("Hard Disk");
            user.press(kEsc);
            // Esc with nothing picked must not start a run on the two devices that were picked for
            // the self-test.
            user.see_no("Bad Blocks");
            user.press(kEsc, 2);
            EXPECT_EQ(user.exit_status(), 0);
        });
}

}  // namespace
}  // namespace diag_tests
