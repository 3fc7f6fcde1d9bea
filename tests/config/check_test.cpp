// The consistency check on both of its roads, and the restore.
#include "tests/config/stories.h"

using namespace config_tests;
using Ranges = std::vector<sim::Range>;

namespace {

// Only the start of the message, shared by the cases where a status or a failing job reports a
// dead disk.
constexpr const char* kDead = "Consistency check FAILED, as one of the dependent physical drive";
constexpr const char* kRestored = "Successfully restored consistency.";

// Writes no raid key itself, so a caller can add one, as the test of refused drives does. The
// scenario needs disks 0:0 to 0:2, and each key in the argument needs a line of its own.
std::string raid5(const std::string& keys = "") { return drive("disks = ['0:0', '0:1', '0:2']\n" + keys); }

// Goes straight after check(): the failure screen has to be dismissed before the question appears.
void accept_restore(User& user) {
    acknowledge(user, "Check failed. The next screen will allow you to restore consistency.");
    answer(user, "Do you want to Restore Consistency ?", "YES");
}

TEST(Check, TheHostRewritesWholeUnitsOfTheChosenDriveAndNoMore) {
    std::string machine = controller("eisa", "generation = 'newer'\nfirmware = '3.52'") + disks(3, 32);
    // Nine drives come first, so the one under test has index 9.
    for (int n = 0; n < 9; ++n) machine += raid5("blocks_per_disk = 2048");
    machine += raid5("blocks_per_disk = 5005\ninconsistent = [{ block = 9000, blocks = 1 }]");
    Scenario{machine}.run(config::main, [](User& user) {
        // A range is its first block and the block after its last, so this one covers 30 to 39 and
        // lies inside the first unit of 64.
        user.controller().arrays[9].inconsistent.insert({30, 40});
        check(user, 9);
        accept_restore(user);
        user.see(kRestored);
        const auto& arrays = user.controller().arrays;
        EXPECT_EQ(arrays[9].inconsistent.list(), Ranges{});
        // The odd size marks the old layout, whose units are 64 blocks.
        EXPECT_EQ(arrays[9].written.list(), (Ranges{{0, 64}, {8960, 9024}}));
        EXPECT_EQ(arrays[1].blocks_written, 0u);
    });
}

// Two data disks of 5005 blocks give a drive of 10010. Blocks 60 to 67 straddle the border at 64,
// so two units are written. Block 10005 lies in the unit that starts at 9984, and the write is cut
// at 10010 instead of running on to 10048. With block 5 unreadable, the half of the unit that
// holds it stays unwritten while 32 to 64 is written, and the outcome is still an abort.
TEST(Check, TheRestoreStopsAtTheDrivesEndAndNeverWritesWhatItCouldNotRead) {
    const struct {
        const char *keys, *outcome;
        Ranges written;
    } cases[] = {
        {"inconsistent = [{ block = 60, blocks = 8 }]", kRestored, {{0, 128}}},
        {"inconsistent = [{ block = 10005, blocks = 2 }]", kRestored, {{9984, 10010}}},
        {"inconsistent = [{ block = 3, blocks = 1 }]\nunreadable = [5]",
         "Restore consistency aborted",
         {{32, 64}}},
    };
    for (const auto& c : cases) {
        Scenario{controller("mca") + disks(3) + raid5("blocks_per_disk = 5005\n" + std::string{c.keys})}.run(
            config::main, [&](User& user) {
                check(user);
                accept_restore(user);
                user.see(c.outcome);
                EXPECT_EQ(user.controller().arrays[0].written.list(), c.written);
            });
    }
}

TEST(Check, AFullTableIsWarnedOfAndAnEntryBeyondTheDriveIsAnError) {
    Scenario{controller("eisa") + disks(3) + raid5("blocks_per_disk = 5005")}.run(
        config::main, [](User& user) {
            sim::Array& array = user.controller().arrays[0];
            // Every other block from 0 to 200 makes 101 ranges with gaps between them, so they
            // cannot merge and the count passes 100.
            for (u64 block = 0; block < 202; block += 2) array.inconsistent.insert({block, block + 1});
            check(user);
            acknowledge(user, "Check failed. The next screen");
            acknowledge(user, "Number of inconsistent blocks is more than 100.");
            answer(user, "Do you want to Restore Consistency ?", "NO");
            EXPECT_EQ(array.blocks_written, 0u);

            // Clears the 101 earlier ranges, so the second check meets only the entry placed on
            // the first block past the drive's end.
            array.inconsistent = {};
            array.inconsistent.insert({array.blocks, array.blocks + 1});
            check(user);
            accept_restore(user);
            user.see("Restore consistency aborted");
            // The count is still zero from the declined restore, so any write by the aborted one
            // would show here.
            EXPECT_EQ(array.blocks_written, 0u);
        });
}

// The fault hits a single request for progress. The inconsistent block gives the check something
// to report, so the failure screen shows that it carried on to a result.
TEST(Check, OneRefusalOfItsProgressDoesNotEndIt) {
    Scenario{controller("pci-io", "fault = [{ opcode = 0x0C, nth = 1, status = 1 }]") + disks(3, 1024) +
             raid5("inconsistent = [{ block = 7, blocks = 1 }]")}
        .run(config::main, [](User& user) {
            check(user);
            user.see("Check failed.");
        });
}

TEST(Check, TheControllerRestoresOnlyWhenAsked) {
    for (const char* const attach : {"pci-memory", "scsi"}) {
        Scenario{controller(attach) + disks(3) + raid5("inconsistent = [{ block = 7, blocks = 1 }]")}.run(
            config::main, [](User& user) {
                check(user);
                acknowledge(user,
                            "To restore consistency rerun the check with automatic restoration enabled.");
                // Reporting alone must leave the inconsistency in place; otherwise the next check
                // would have nothing to restore.
                EXPECT_NE(user.controller().arrays[0].inconsistent.list(), Ranges{});
                // The third argument asks for automatic restoration. This check still reports the
                // failure it found before the success message, and only the one after it finds the
                // drive consistent.
                check(user, 0, true);
                acknowledge(user, "Check failed. The next screen");
                acknowledge(user, kRestored);
                check(user);
                user.see(kConsistent);
            });
    }
}

// The drive has no inconsistent blocks, so a failure that got swallowed would end in the message
// for a consistent drive. The cases refuse different commands on two kinds of controller, and a
// failing check job gives the same message on both.
TEST(Check, NoFailureReadsAsConsistent) {
    const struct {
        const char *attach, *trouble, *message;
    } cases[] = {
        {"pci-io", "fault = [{ opcode = 0x1E, status = 0x104 }]", "This option is not supported"},
        {"pci-io", "fault = [{ opcode = 0x1E, status = 2 }]", kDead},
        {"pci-io", "fault = [{ opcode = 0x1E, status = 0x106 }]",
         "Consistency check could not be completed."},
        {"pci-io", "fault = [{ opcode = 0x0C, status = 0x104 }]", "This option is not supported"},
        {"pci-io", "fault = [{ opcode = 0x19, status = 1 }]", "Consistency check could not be completed."},
        {"pci-io", "fault = [{ opcode = 0x0B, status = 1 }]",
         "Error in reading bad block table from adapter."},
        {"pci-io", "failing_job = 'check'", kDead},
        {"eisa", "failing_job = 'check'", kDead},
        {"eisa", "fault = [{ opcode = 0x0F, status = 0x100 }]", "Consistency check could not be completed."},
    };
    for (const auto& c : cases) {
        Scenario{controller(c.attach, c.trouble) + disks(3) + raid5()}.run(config::main, [&](User& user) {
            check(user);
            user.see(c.message);
        });
    }
}

TEST(Check, TakesOnlyOneRedundantInitializedDrive) {
    const std::string piece = "blocks_per_disk = 2048\n";
    // The order here sets the drive numbers: 0 is RAID 0, 1 is uninitialized, 2 is RAID 3 and 3 is
    // the one that can be checked. All three refusals share one message.
    const std::string drives = raid5(piece + "raid = 0") + raid5(piece + "initialized = false") +
                               raid5(piece + "raid = 3") + raid5(piece);
    Scenario{controller("eisa") + disks(3) + drives}.run(config::main, [](User& user) {
        user.type("c1");
        for (const char* const refused : {"Drv  0", "Drv  1", "Drv  2"}) {
            user.choose(refused);
            acknowledge(user, "Cannot check consistency of a non-redundant or uninitialized System drive.");
        }
        // Drive 3 is accepted, so the further Enter runs into the limit of one drive.
        user.choose("Drv  3");
        user.press(kEnter);
        user.see("Only one system drive can be checked.");
    });
}

}  // namespace
