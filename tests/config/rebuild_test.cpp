// The two jobs that bring a disk into a pack: rebuild and add capacity.
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

// A two-disk RAID 1 drive small enough that ten of them fit on the same two disks, as the first
// test stacks them.
const std::string kMirror = "raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 2048\n";
// The dead half of the mirror sits at channel 0, target 1, which is why the tests below call
// rebuild(user, 0, 1) and then ask for state_held(user, 1).
const std::string kOneDead = disk("0:0") + disk("0:1", 16, "state = 'dead'");

// Reads what the simulated controller has stored, not what the screen shows. The channel is fixed
// at 0, so a test whose disk is on channel 1 must ask the configuration itself.
u8 state_held(const User& user, u8 target) {
    return user.controller().stored_configuration().device({0, target}).state;
}

TEST(Rebuild, ScrollsThroughItsDrivesAndListsWhatWasLost) {
    std::string machine = controller("pci-memory") + kOneDead;
    // Ten mirrors share the two disks, numbered 0 to 9. Only 8 and 9 lose data, so the first eight
    // must add nothing to the list.
    for (int n = 0; n < 10; ++n) machine += drive(kMirror + (n >= 8 ? "bad_data = [1, 2, 3, 4, 255]" : ""));
    Scenario{machine}.run(config::main, [](User& user) {
        // The pause has to be set before the rebuild starts, or the progress screen would be past
        // before it is looked at. With drive 9 in view, drive 8 still shows and drive 1 must have
        // scrolled off.
        user.pause_when([&] { return user.screen().find("System Drive 9") != std::string::npos; });
        rebuild(user, 0, 1, true);
        user.see("System Drive 8 - 100%");
        user.see_no("System Drive 1 ");
        user.resume();
        // Block 255 appears in hexadecimal. A page takes nine entries: the five of drive 8, then
        // blocks 1 to 4 of drive 9. The ff of drive 9 is the tenth and must wait for a key.
        user.see("8              ff        1");
        user.see_no("9              ff");
        user.press(' ');
        acknowledge(user, "End of Bad Block Table.");
        user.see("Rebuild completed successfully.");
        EXPECT_EQ(state_held(user, 1), sim::kOnline);
    });
}

TEST(Rebuild, EveryFailureIsToldAndLeavesTheDiskDead) {
    // Faults on the board go into the controller's description, faults of the disk into that of
    // the dead disk. Operation 4 goes wrong in three ways: failing and busy both read as a failed
    // format, silence as an adapter that does not respond. Opcode 0x16 gets two messages,
    // depending on the status.
    const struct {
        std::string board, disk_keys;
        const char* message;
    } cases[] = {
        {"", "failing_operations = [4]", "Format Failed. Cannot continue with rebuild."},
        {"", "busy_operations = [4]", "Format Failed. Cannot continue with rebuild."},
        {"", "silent_operations = [4]", "Adapter not responding to commands."},
        {"fault = [{ opcode = 0x10, nth = 22, status = 0x200 }]", "",
         "Cannot continue with Rebuild as Failed to start the drive."},
        {"fault = [{ opcode = 0x16, status = 0x106 }]", "",
         "Cannot rebuild drive - Rebuild already in progress."},
        {"fault = [{ opcode = 0x16, status = 1 }]", "", "Asynchronous Rebuild Failed."},
        {"failing_job = 'rebuild'", "", "Rebuild Failed. Press any key to continue."},
    };
    for (const auto& c : cases) {
        // The line break after the state matters: the case's own keys are appended to the same
        // description and must start on a line of their own.
        const std::string machine =
            controller("eisa", c.board) + disk("0:0") + disk("0:1", 16, "state = 'dead'\n" + c.disk_keys);
        Scenario{machine + drive(kMirror)}.run(config::main, [&](User& user) {
            rebuild(user, 0, 1, true);
            user.see(c.message);
            // The message alone would not do. A disk left online after a failed rebuild would be
            // trusted with data it does not hold.
            EXPECT_EQ(state_held(user, 1), sim::kDead);
        });
    }
}

TEST(Rebuild, AStateThatCannotBeReadIsAFailure) {
    Scenario{controller("pci-memory") + kOneDead + drive(kMirror)}.run(config::main, [](User& user) {
        // The program is held as soon as the rebuild command has gone out, and only then is the
        // state command refused. Refused from the start, it could hit a reading made before the
        // rebuild, and another failure would be tested.
        user.pause_when([&] { return !user.commands(CMD_REBUILD).empty(); });
        rebuild(user, 0, 1);
        refuse(user, CMD_DEVSTATE2, 1);
        user.resume();
        user.see("Rebuild Failed.");
    });
}

TEST(Rebuild, ListsNoMoreBadDataThanTheTableHolds) {
    Scenario{controller("pci-memory") + kOneDead + drive(kMirror)}.run(config::main, [](User& user) {
        // The flaws go straight into the simulated array, 120 of them, which is 20 more than the
        // list is expected to show.
        for (u32 block = 1; block <= 120; ++block) user.controller().arrays[0].flaws.bad_data.insert(block);
        rebuild(user, 0, 1);
        // Pages of nine again: eleven presses pass 99 entries and bring up the hundredth, block
        // 0x64. The end of the table must follow it directly, so blocks 101 to 120 are left out.
        user.press(' ', 100 / 9);
        user.see("0              64        1");
        user.see("End of Bad Block Table.");
    });
}

TEST(Rebuild, NeedsRedundancyAndAPack) {
    // Two dead disks, refused for different reasons: 0:1 belongs to a RAID 0 drive, which has
    // nothing to rebuild from, and 0:2 belongs to no drive at all.
    Scenario{controller("eisa") + kOneDead + disk("0:2", 16, "state = 'dead'") +
             drive("raid = 0\ndisks = ['0:0', '0:1']")}
        .run(config::main, [](User& user) {
            user.type("r\r");
            acknowledge(user, "Cannot Rebuild this drive as it is part of non-redundant System drive(s).");
            user.pick_device(0, 2);
            user.see("has probably been replaced by a Standby drive.");
        });
}

// The disk must hold its spans and the reserve behind them, whichever layout it is judged in. One that the
// load measured is judged before anything is sent to it; one shown UNF only once its start has measured it.
TEST(Rebuild, TakesNoDiskThatCannotServeAndSendsItNothing) {
    // Only the ends of the messages; the common beginning is put in front where the refusal is
    // acknowledged.
    constexpr const char *kTooSmall = "it is too small for its place in the System drive(s).",
                         *kUnformatted = "it cannot be used without a format.";
    const std::string mirror = drive("raid = 1\ndisks = ['1:0', '1:1']\nblocks_per_disk = 32768");
    const struct {
        // Size of the dead disk, against the 32768 blocks the mirror takes on it. With 32768 + 8
        // the spans fit but the 8 blocks left are too few for the reserve; with 32768 + 200 there
        // is room for both.
        u32 blocks;
        std::string keys;
        platform::Arguments arguments;
        const char* format;   // the answer; none when it is not asked
        const char* refusal;  // none when it is rebuilt
    } cases[] = {
        {32768 + 8, "", {}, nullptr, kTooSmall},
        {32768 + 200, "", {}, "NO", nullptr},
        {32768 + 200, "", {}, "YES", nullptr},
        // Still spinning up at the load, which therefore showed it UNF.
        {32768 + 200, "not_ready_starts = 1", {}, "NO", nullptr},
        {32768 + 200, "not_ready_starts = 1", {}, "YES", nullptr},
        {32768 + 8, "not_ready_starts = 1", {}, "NO", kTooSmall},
        // Another block length: only a format could make it fit.
        {65536, "block_size = 512", {"-b", "1024"}, "NO", kUnformatted},
    };
    for (const auto& c : cases) {
        // An answer that is null must be replaced here, since a string cannot be built from a null
        // pointer.
        SCOPED_TRACE(c.keys + " " + std::to_string(c.blocks) + " " + (c.format ? c.format : ""));
        // The healthy partner gets 1024-byte blocks only in the case that passes arguments, so
        // there the dead disk alone disagrees with the block length asked for.
        const std::string disks =
            disk_of_blocks("1:0", 65536, c.arguments.empty() ? "" : "block_size = 1024") +
            disk_of_blocks("1:1", c.blocks, "state = 'dead'\n" + c.keys);
        Scenario{controller("pci-memory") + disks + mirror}.run(config::main, c.arguments, [&](User& user) {
            user.choose("04. Rebuild");
            // Counted after the load and before the disk is picked, so that commands the load sent
            // to this disk are not held against the rebuild.
            const std::size_t before = user.commands().size();
            user.pick_device(1, 1);
            if (c.format) answer(user, "Do you want to Format before rebuilding ?", c.format);
            if (c.refusal) {
                acknowledge(user, std::string{"Cannot rebuild this drive as "} + c.refusal);
                EXPECT_EQ(grid_cell(user, 1, 1), "DED");
                const auto sent = commands_to(user, before, {1, 1});
                if (c.format) {  // then it was shown UNF, and is sent its start and nothing more
                    EXPECT_EQ(std::ranges::count(sent, CMD_STARTDEV, &host::TracedCommand::opcode), 1);
                    EXPECT_TRUE(only_started(sent));
                } else {
                    // The message is built only when the check fails, and then there is a first
                    // command to print; with an empty list front() is not reached.
                    EXPECT_TRUE(sent.empty()) << sent.front().line();
                }
                // Looks at the whole session, not just at what came after the pick.
                EXPECT_TRUE(user.commands(CMD_REBUILD).empty());
            } else {
                acknowledge(user, "Rebuild completed successfully.");
            }
            EXPECT_EQ(user.controller().stored_configuration().device({1, 1}).state,
                      c.refusal ? sim::kDead : sim::kOnline);
        });
    }
}

// Three disks form the pack. Disk 0:3 is free and large enough, while 0:4 is given 15 instead of
// the usual 16 and is too small to join.
const std::string kExpandable = disks(4) + disk("0:4", 15) + drive("disks = ['0:0', '0:1', '0:2']");

// Declined, unsupported and failed: in all three the picked disk must drop out of the pack again,
// because the configuration can still be saved afterwards.
TEST(AddCapacity, ADiskThatWasNotTakenIsNeverSavedAsOnline) {
    const struct {
        const char *board, *answer, *message;
    } cases[] = {
        {"", "NO", nullptr},
        {"fault = [{ opcode = 0x2A, status = 0x104 }]", "YES", "This option is not supported"},
        {"fault = [{ opcode = 0x2A, status = 1 }]", "YES", "Data migration command failed."},
    };
    for (const auto& c : cases) {
        Scenario{controller("pci-memory", c.board) + kExpandable}.run(config::main, [&](User& user) {
            add_to_last_pack(user, 0, 3);
            answer(user, "Irreversible process.", c.answer);
            if (c.message) acknowledge(user, c.message);
            // Members are numbered from 0, so the three old disks are A-0 to A-2 and a fourth
            // would show as A-3.
            user.choose("Define Pack");
            user.see_no("A-3");
            user.press(kEsc, 2);
            // Saving is the point of the test: had the pick left a trace in the edited
            // configuration, this is where it would reach the controller.
            answer(user, "SAVE configuration ?", "YES");
            EXPECT_EQ(state_held(user, 3), sim::kStandby);
        });
    }
}

TEST(AddCapacity, RefusesASmallDiskAndReportsAFailedMigration) {
    Scenario{controller("pci-memory", "failing_job = 'add-capacity'") + kExpandable}.run(
        config::main, [](User& user) {
            user.type("v3");
            // A refused disk does not end the picking: 0:3 can be taken right after it, and Esc
            // closes the list.
            user.pick_device(0, 4);
            acknowledge(user, "The drive capacity is too small to be used in the pack.");
            user.pick_device(0, 3);
            user.press(kEsc);
            user.choose("YES");
            user.see("Add capacity process failed because of drive problems.");
            user.see("Press F2 to View full Display");
        });
}

TEST(AddCapacity, MigratesOnlyTheDrivesOfTheLastPackOntoDisksInTheOrderPicked) {
    // Two of these share the second pack, 16384 blocks each on the same three disks. The RAID 7
    // drive on 1:0 comes first and is drive 0, in a pack that must stay untouched.
    const std::string half = drive("disks = ['0:0', '0:1', '0:2']\nblocks_per_disk = 16384");
    Scenario scenario{controller("pci-memory") + disks(3) + disk("1:0") + disk("1:1", 15) + disk("1:2") +
                      disk("1:3", 20, "state = 'standby'") + drive("raid = 7\ndisks = ['1:0']") + half +
                      half};
    scenario.run(config::main, [](User& user) {
        user.choose("View/Update");
        user.choose("Add Drive to Last Pack");
        // Picked against address order on purpose: 1:3 becomes member 3 and 1:2 member 4. The
        // screen goes by address, hence B-4 before B-3.
        user.pick_device(1, 3);
        user.pick_device(1, 2);
        EXPECT_EQ(user.text_in(platform::Look::inverse), "B-4B-3");
        user.press(kEsc);
        answer(user, "Irreversible process. Do you want to proceed?", "YES");
        user.see("System Drive 1 - 100%");
        user.see("System Drive 2 - 100%");
        user.see_no("System Drive 0");
        acknowledge(user, "Data migration completed successfully.");

        // Old members keep their places and new ones follow as picked. Sorted by address, the last
        // two would be swapped.
        const std::vector<sim::Address> pack{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 2}};
        EXPECT_EQ(user.controller().stored_configuration().drive(2).spans[0].disks, pack);
        user.choose("Define System Drive");
        // The gained room becomes drive 3. Five disks of 16 MB in RAID 5 hold 4 x 16 = 64 MB, the
        // two old drives keep 2 x 8 = 16 MB each, and 32 MB remain.
        user.see("3    │         32    │  5");
    });
}

TEST(AddCapacity, StopsAtEightDisksAndNeedsAnOnlineArray) {
    // Seven disks are in the pack, so the first pick fills it and the second is refused. The dead
    // member is reported only after the process has been confirmed.
    Scenario{controller("pci-memory") + disks(6) + disk("0:6", 16, "state = 'dead'") + disk("1:0") +
             disk("1:1") + drive("disks = ['0:0', '0:1', '0:2', '0:3', '0:4', '0:5', '0:6']")}
        .run(config::main, [](User& user) {
            user.type("v3");
            user.pick_device(1, 0);
            user.pick_device(1, 1);
            acknowledge(user, "This pack already has 8 drives.");
            user.press(kEsc);
            answer(user, "Irreversible process.", "YES");
            user.see("Cannot add capacity to an Off-line or Critical array.");
        });
}

TEST(AddCapacity, SomePacksCannotGrow) {
    std::string most_drives;
    // Small mirrors on the first two disks, 32 of them, to use up the drive numbers without using
    // up the disks.
    for (int n = 0; n < 32; ++n)
        most_drives += drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 1024");
    // Wherever there is a pack, one more disk than it uses is present, so the refusal cannot come
    // from a lack of disks to add.
    const std::pair<std::string, const char*> cases[] = {
        {disks(2), "There are no packs defined."},
        {disks(2) + drive("raid = 7\ndisks = ['0:0']"), "A RAID 7 pack cannot be expanded."},
        {disks(9) + drive("disks = ['0:0', '0:1', '0:2', '0:3', '0:4', '0:5', '0:6', '0:7']"),
         "The last pack already has 8 drives."},
        {disks(3) + most_drives, "Maximum number of system drives have already been defined."},
    };
    for (const auto& [machine, message] : cases) {
        Scenario{controller("pci-memory") + machine}.run(config::main, [&](User& user) {
            user.type("v3");
            user.see(message);
        });
    }
}

TEST(AddCapacity, APackThatADriveSpansIntoCannotGrow) {
    Scenario scenario{controller("pci-memory") + disks(5) + drive(kMirror) +
                      drive("raid = 1\ndisks = ['0:2', '0:3']")};
    // The description gives each drive one list of disks, so drive 1 is replaced in the held
    // configuration before the program starts. It now takes 15 MB of the first pack, from 1 MB on,
    // and 1 MB of the second, which makes the last pack a spanned one.
    scenario.before_start = [](sim::Machine& machine) {
        sim::Configuration& held = machine.controllers[0].configuration;
        held.set_drive(1, {1, false, true, {{{{0, 0}, {0, 1}}, kMb, 15 * kMb}, {{{0, 2}, {0, 3}}, 0, kMb}}});
    };
    scenario.run(config::main, [](User& user) {
        user.type("v3");
        user.see("A spanned pack cannot be expanded.");
    });
}

}  // namespace
