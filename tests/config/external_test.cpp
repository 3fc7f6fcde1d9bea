// What the SCSI-attached and the serial-attached controller have alike, seen from the menus.
#include "config/access/discovery.h"
#include "config/access/table.h"
#include "config/controller/format.h"
#include "config/options/options.h"
#include "platform/clock.h"
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

constexpr const char* kAttachments[] = {"scsi", "serial"};

// Of the six devices that are no plain good disk or are on channel 1, only 1:6 may join the three
// disks of channel 0; the tape, the failing and the busy disk stay out. The pack alternates
// between the channels while both have disks, which gives 0:0, 1:6, 0:1, 0:2. Four disks of 16 MB
// in RAID 5 leave the 48 MB that the second run shows.
TEST(External, IsConfiguredAndTheNextRunShowsIt) {
    for (const char* const attach : kAttachments) {
        SCOPED_TRACE(attach);
        Scenario scenario{controller(attach) + disks(3) + disk("1:6") + disk("1:2", 64, "type = 'tape'") +
                          disk("1:3", 16, "failing_operations = [0x25]") +
                          disk("1:4", 16, "busy_operations = [0x12]")};
        scenario.run(config::main, {"-s"}, [](User& user) {
            configure_automatically(user);
            user.see("Automatic configuration successfully done.");
            const sim::Configuration held = user.controller().stored_configuration();
            ASSERT_EQ(held.drive_count(), 1u);
            EXPECT_EQ(held.drive(0),
                      (sim::SystemDrive{5, true, false, {{{{0, 0}, {1, 6}, {0, 1}, {0, 2}}, 0, 16 * kMb}}}));
            EXPECT_EQ(user.controller().label[0], 'T');
        });
        scenario.run(config::main, {"-s"}, [](User& user) {
            user.choose("View/Update");
            user.choose("Define System Drive");
            user.see("0    │         48    │  5   │ WRITE BACK");
        });
    }
}

// Without -s the serial controller is not looked for and must be absent from the list, while the
// SCSI one is there either way. The blanks after the name in the patterns tell the serial entry
// from the one that goes on with "at TID".
TEST(External, ComesLastInTheListAndHasTheDiagnosticsItem) {
    Scenario scenario{controller("scsi", "slot = 5") + controller("serial", "channels = 3") +
                      controller("mca")};
    scenario.run(config::main, [](User& user) {
        user.see("QEL470S at TID");
        user.see_no("QEL470S       ");
    });
    scenario.run(config::main, {"-s"}, [](User& user) {
        // The rows are checked by position because the order counts: the serial controller
        // directly above the SCSI one.
        EXPECT_PRED_FORMAT2(testing::IsSubstring, " QEL470S              (F/W  1.30)", user.row(9));
        EXPECT_PRED_FORMAT2(testing::IsSubstring, " QEL470S at TID   5   (F/W  1.30)", user.row(10));
        user.choose("at TID");
        user.see("2 Channel -  7 Target  QEL470S at ID 5                       Firmware:  1.30");
        user.see("10. Diagnostics");
        user.choose("Select QEL470");
        user.choose("QEL470S       ");
        // The channel count comes from the controller just selected, three here against two above,
        // so nothing of the former selection may linger.
        user.see("3 Channel -  7 Target  QEL470S                               Firmware:  1.30");
        user.choose("Diagnostics");
        user.press('y');
        EXPECT_EQ(user.exit_status(), 0);
    });
}

TEST(External, HasParametersOfItsOwn) {
    for (const char* const attach : kAttachments) {
        SCOPED_TRACE(attach);
        Scenario{controller(attach)}.run(config::main, {"-s", "-iop", "9"}, [](User& user) {
            // Copied after the program has started, so that -iop has already put 9 into byte 37.
            // What follows is compared with this copy.
            sim::Bytes expected = user.controller().parameters;
            EXPECT_EQ(expected[37], 9);
            // Opens one parameter menu, chooses the items in turn and returns with Esc to the menu
            // above, ready for the next call.
            const auto pick = [&](const char* menu, std::initializer_list<const char*> items) {
                user.choose(menu);
                for (const char* const item : items) user.choose(item);
                user.press(kEsc);
            };
            user.choose("Advanced Functions");
            pick("Hardware Parameters", {"SCSI Active Negation", "Automatic Rebuild"});
            pick("Physical Parameters", {"Super read ahead", "True Verification", "Logical sector size"});
            pick("Startup Parameters",
                 {"Spin up option", "Initial delay", "Sequence delay", "Spin up option"});
            user.press(kEsc);
            answer(user, "Save altered controller configuration ?", "YES");

            // The switches flip single bits and the startup items set whole bytes. Comparing the
            // complete block also shows that no other parameter was touched by the save.
            expected[0] ^= 0x02, expected[1] ^= 0x20, expected[7] ^= 0x28;
            expected[20] = 2, expected[21] = 1, expected[22] = 12, expected[23] = 0;
            EXPECT_EQ(user.controller().parameters, expected);
        });
    }
}

TEST(External, ARefusedConfigurationIsReported) {
    for (const char* const attach : kAttachments) {
        SCOPED_TRACE(attach);
        Scenario{controller(attach) + disks(3)}.run(config::main, {"-s"}, [](User& user) {
            // 0x8000 & 0x7FFF is 0, so the sense data alone would look like success; the failure
            // must be recognised by other means.
            refuse(user, CMD_WRITECONFIG, 0x8000);  // nothing of it is left in the sense data's fifteen bits
            configure_automatically(user);
            user.see("Error occured in writing the configuration");
            EXPECT_EQ(user.controller().stored_configuration().drive_count(), 0u);
        });
    }
}

// The steps build on one another. The kill makes 0:1 available for formatting, and since it stays
// dead afterwards, the drive is critical when it is backed up, restored and printed.
TEST(External, ItsToolsKillFormatClearRestoreAndPrint) {
    for (const char* const attach : kAttachments) {
        SCOPED_TRACE(attach);
        Scenario scenario{controller(attach) + disks(3) + drive("disks = ['0:0', '0:1', '0:2']")};
        scenario.run(config::main, {"-s"}, [](User& user) {
            user.choose("Tools");
            kill(user, 0, 1);
            user.choose("Format Drive");
            user.pick_device(0, 1);
            answer(user, "Proceed with Format ?", "YES");
            user.press(kEsc);
            answer(user, "FORMAT selected drives?", "YES");
            acknowledge(user, "Formatting completed.");

            const sim::Configuration before = user.controller().stored_configuration();
            EXPECT_EQ(before.drive_state(0), sim::DriveState::critical);
            back_up(user, "backup");
            acknowledge(user, "Configuration saved to file.");
            clear(user);
            acknowledge(user, "Configuration cleared.");
            EXPECT_EQ(user.controller().stored_configuration().drive_count(), 0u);
            restore(user, "backup");
            acknowledge(user, "Configuration restored successfully.");
            EXPECT_EQ(user.controller().stored_configuration().drive(0), before.drive(0));
            // The restore has to bring back the state of the disk as well as the drive, or the
            // killed member would return as a good one.
            EXPECT_EQ(user.controller().stored_configuration().device({0, 1}), before.device({0, 1}));
            print(user, "report");
        });
        // Read after the run has ended, from the files that the scenario keeps.
        const std::string report = scenario.read_file("report");
        for (const char* const line : {"     2 Channel -  7 Target  QEL470S   Firmware version 1.30\r\n",
                                       "     Initial delay                   : 0 seconds\r\n", "Critical"})
            EXPECT_PRED_FORMAT2(testing::IsSubstring, line, report);
    }
}

// Calls the format functions directly, without menus. There are five positions but four disks, so
// the last has nothing to format and must report a failure of its own.
TEST(External, FormatsRunSideBySideAndEachTellsItsOwnOutcome) {
    using enum config::FormatState;
    for (const char* const attach : kAttachments) {
        SCOPED_TRACE(attach);
        Scenario{controller(attach) + disk("0:0", 16, "block_size = 1024") +
                 disk("0:1", 16, "failing_operations = [0x04]") +
                 disk("0:2", 16, "busy_operations = [0x04]") + disk("0:3")}
            .call([](sim::Machine& machine) {
                // Does what -s does on the command line, which is not parsed here. It has to be
                // set before the controllers are searched for.
                config::options.scan_serial = true;
                ASSERT_EQ(config::init_all_qel(), 1);
                config::curr_qel = 0;
                std::array states{running, running, running, running, running};
                // All formats are started before the first poll, so one that fails or is busy
                // cannot hold up the others.
                for (int position = 0; position < std::ssize(states); ++position)
                    config::format_device(position);
                EXPECT_EQ(config::format_poll(0), running);
                while (std::ranges::count(states, running) > 0) {
                    // Positions that are done are polled again in each round, so an outcome has to
                    // stay the same once it has been told.
                    for (int position = 0; position < std::ssize(states); ++position)
                        states[position] = config::format_poll(position);
                    platform::idle();
                }
                EXPECT_EQ(states, (std::array{finished, failed, failed, finished, failed}));
                // The finished format also changed the blocks, from 1024 bytes to 512.
                EXPECT_EQ(machine.controllers[0].device({0, 0})->description.block_size, 512u);
            });
    }
}

}  // namespace
