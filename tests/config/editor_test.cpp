// Packs and system drives, made by hand.
#include "tests/config/stories.h"

using namespace config_tests;
using sim::Address;
using sim::SystemDrive;

namespace {

// Takes the drives from the stored configuration in the order of their numbers, so at(3) in a test
// is system drive 3. Anything not yet saved is missing from it.
std::vector<SystemDrive> drives_held(const User& user) {
    const sim::Configuration held = user.controller().stored_configuration();
    std::vector<SystemDrive> drives;
    for (unsigned n = 0; n < held.drive_count(); ++n) drives.push_back(held.drive(n));
    return drives;
}

// The order within a pack matters, since the saved spans are compared with these lists. Pack B
// starts on channel 1 to show that the order of picking is kept, not sorted by address.
const std::vector<Address> kPackA{{0, 0}, {0, 1}, {0, 2}}, kPackB{{1, 0}, {0, 3}, {0, 4}},
    kMirror{{1, 1}, {1, 2}};

// 13 MB over three disks is cut to 4 MB on each, 12 in all. The RAID 5 of 60 MB takes the
// remaining 12 MB per disk of pack A, which is 36, and 8 per disk of pack B for the other 24. The
// RAID 6 gets the 8 MB per disk left there, and the mirror fills pack C, so a fifth drive finds no
// room.
TEST(Editor, SavesSeveralPacksWithASpanningDriveInBothForms) {
    for (const char* const attach : {"eisa", "pci-memory"}) {
        SCOPED_TRACE(attach);
        Scenario scenario{controller(attach) + disks(6) + disk("1:0") + disk("1:1", 10) + disk("1:2", 10)};
        scenario.run(config::main, [&](User& user) {
            user.choose("New Configuration");
            define_packs(user, {kPackA, kPackB, kMirror});
            user.choose("Define System Drive");
            create_drive(user, "0", "13");
            create_drive(user, "5", "60");
            acknowledge(user, "Warning: This System drive will span across packs A, and B.");
            create_drive(user, "6");
            create_drive(user, "1");
            user.choose("Create System Drive");
            acknowledge(user, "there is no capacity left in the arranged packs.");
            user.choose("Toggle Write Policy");
            user.choose("   1    ");
            user.press(kEsc);
            save(user);
            // True only for the PCI attachment, whose name begins with 'p'; the EISA one must not
            // show the line.
            EXPECT_EQ(user.shows("System drives 1,2,3, are available for immediate use."), attach[0] == 'p');

            EXPECT_EQ(drives_held(user),
                      (std::vector<SystemDrive>{
                          {0, false, false, {{kPackA, 0, 4 * kMb}}},
                          {5, true, false, {{kPackA, 4 * kMb, 12 * kMb}, {kPackB, 0, 8 * kMb}}},
                          {6, false, false, {{kPackB, 8 * kMb, 8 * kMb}}},
                          {1, false, false, {{kMirror, 0, 10 * kMb}}}}));
            // 0:5 was put in no pack, and saving turns it into a standby.
            EXPECT_EQ(user.controller().configuration.device({0, 5}).state, sim::kStandby);
        });
        // A second run has to rebuild packs and drives from the stored spans alone. RAID 5 shows
        // the usable 40 of its 60 MB, and leaving without a change must not ask to save.
        scenario.run(config::main, [](User& user) {
            user.choose("View/Update");
            user.choose("Define System Drive");
            for (const char* const row :
                 {"A /  3   │       48", "C /  2   │       20", "0    │         12    │  0   │ WRITE THRU",
                  "1    │         40    │  5   │ WRITE BACK", "3    │         10    │  1   │ WRITE THRU"})
                user.see(row);
            user.press(kEsc, 2);
            user.see("Main Menu");  // nothing to save
        });
    }
}

TEST(Editor, PacksHaveLimits) {
    Scenario{controller("pci-memory") + disks(9) + disk("1:0", 12)}.run(config::main, [](User& user) {
        user.choose("New Configuration");
        user.choose("Define System Drive");
        acknowledge(user, "Cannot define System drive without creating and arranging packs.");
        user.choose("Define Pack");
        user.choose("Arrange Pack");
        acknowledge(user, "Packs need to be defined before they can be arranged.");

        user.choose("Create  Pack");
        // Eight of the nine presses fill the pack; the ninth is refused.
        user.press(kEnter, 9);
        acknowledge(user, "cannot exceed 8.");
        user.press(kEsc);
        user.choose("Create  Pack");
        // The first press takes 0:8, the last 16 MB disk, and the second takes 1:0 with 12 MB. The
        // smaller disk sets the size of both, hence 2 * 12 = 24 MB.
        user.press(kEnter, 2);
        acknowledge(user, "WARNING : Drive of a different size being added.");
        user.choose("Arrange Pack");
        user.pick_device(1, 0);
        user.see("B  │   2  │      24");
        user.press(kEnter);

        user.choose("Define Pack");
        user.choose("Cancel  Pack");
        // Arranging has put this pair ahead of the pack of eight, so the eight are now the last
        // pack and the only one that can be cancelled. After that the pair is listed as pack A.
        user.pick_device(1, 0);
        acknowledge(user, "Only the last pack can be deleted.");
        user.pick_device(0, 0);
        user.see("A  │   2  │      24");
        user.see_no("B-0");
    });
}

TEST(Editor, TheSizeFormRefusesWhatMakesNoDrive) {
    Scenario{controller("pci-memory") + disks(8)}.run(config::main, {"-b", "512"}, [](User& user) {
        user.choose("New Configuration");
        define_packs(user, {kPackA});
        user.choose("Define System Drive");
        user.choose("Create System Drive");
        user.choose("RAID 5");
        // After a refused size the field falls back to the whole pack, 3 * 16 = 48 MB. 49 is one
        // more than there is.
        for (const char* const size : {"7\r", "49\r"}) {
            user.type(size);
            EXPECT_TRUE(user.text_in(platform::Look::inverse).ends_with("48      "));
        }
    });

    // With 4 KB blocks a stripe over three disks is 24 MB.
    std::string machine = controller("pci-memory");
    // At 23 MB there is not one whole stripe, so no capacity is shown. 24 MB is exactly one, of
    // which RAID 5 leaves two thirds, 16 MB.
    for (const char* const at : {"0:0", "0:1", "0:2"}) machine += disk(at, 16, "block_size = 4096");
    Scenario{machine}.run(config::main, {"-b", "4096"}, [](User& user) {
        user.choose("New Configuration");
        define_packs(user, {kPackA});
        user.choose("Define System Drive");
        user.choose("Create System Drive");
        user.choose("RAID 5");
        user.type("23\r");
        user.see_no("Capacity");
        user.type("24\r");
        user.see("Capacity      =    16 MB");
    });
}

// Drive 2 goes back to the first pack, so the last drive is not on the last pack.
const std::string kOutOfOrder = controller("pci-memory") + disks(4) +
                                drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 2048") +
                                drive("raid = 1\ndisks = ['0:2', '0:3']\nblocks_per_disk = 20480") +
                                drive("raid = 0\ndisks = ['0:0', '0:1']\nblocks_per_disk = 2048");

// The new drive must go behind drive 1 on the last pack, where 10 of 16 MB are taken and 6 are
// free. Going on from the end of the highest-numbered drive would lead back to the first pack.
TEST(Editor, ANewDriveNeverCoversAnOldOne) {
    Scenario{kOutOfOrder}.run(config::main, [](User& user) {
        user.choose("View/Update");
        user.choose("Define System Drive");
        create_drive(user, "0");
        save(user);
        EXPECT_EQ(drives_held(user).at(3).spans,
                  (std::vector<sim::Span>{{{{0, 2}, {0, 3}}, 10 * kMb, 6 * kMb}}));
    });
}

// Cancelling the pack of 0:3 removes drive 1 alone; drive 2 stays although its number is higher,
// and moves down to 1. The new mirror starts behind the two drives of 1 MB each on the first pack,
// at 2 MB, and takes the other 14.
TEST(Editor, CancellingAPackRemovesExactlyItsDrives) {
    Scenario{kOutOfOrder}.run(config::main, [](User& user) {
        const auto before = drives_held(user);
        user.choose("View/Update");
        user.choose("Define Pack");
        user.choose("Cancel  Pack");
        user.pick_device(0, 3);
        user.press(kEsc);
        user.choose("Define System Drive");
        create_drive(user, "1");
        save(user);
        EXPECT_EQ(
            drives_held(user),
            (std::vector{before[0], before[2], {1, false, false, {{{{0, 0}, {0, 1}}, 2 * kMb, 14 * kMb}}}}));
        EXPECT_EQ(user.controller().configuration.device({0, 3}).state, sim::kStandby);
    });
}

// 0:1 is a member of both packs. Cancelling the one with 0:2 must leave it in the pack with 0:0,
// where the new mirror gets the full 16 MB, and it must be saved as online, not as a standby.
TEST(Editor, ADiskInTwoPacksIsNotFreedWithOneOfThem) {
    const std::string machine = controller("pci-memory") + disks(3) +
                                drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 2048") +
                                drive("raid = 1\ndisks = ['0:1', '0:2']\nblocks_per_disk = 2048");
    Scenario{machine}.run(config::main, [](User& user) {
        user.choose("View/Update");
        user.choose("Define Pack");
        user.choose("Cancel  Pack");
        user.pick_device(0, 2);
        user.press(kEsc);
        user.choose("Define System Drive");
        create_drive(user, "1");
        save(user);
        EXPECT_EQ(drives_held(user).back().spans, (std::vector<sim::Span>{{{{0, 0}, {0, 1}}, 0, 16 * kMb}}));
        EXPECT_EQ(user.controller().configuration.device({0, 1}).state, sim::kOnline);
    });
}

TEST(Editor, AnOnlineDiskInNoPackIsSavedAsAStandby) {
    Scenario{controller("pci-memory") + disks(3) + disk("1:0", 16, "state = 'online'") +
             drive("disks = ['0:0', '0:1', '0:2']")}
        .run(config::main, [](User& user) {
            ASSERT_EQ(user.controller().configuration.device({1, 0}).state, sim::kOnline);
            // Any change that leads to a save would do here; the write policy is the one that
            // leaves the packs alone.
            toggle_write_policy(user);
            EXPECT_EQ(user.controller().configuration.device({1, 0}).state, sim::kStandby);
            EXPECT_EQ(user.controller().configuration.device({0, 0}).state, sim::kOnline);
        });
}

// 1048575 MB is 2147481600 blocks, 2048 short of 2 to the power of 31, so the size and the
// seven-digit display are tried at their upper end.
TEST(Editor, TheLargestDriveIsShownAndSavedWhole) {
    Scenario{controller("pci-memory") + disks(2, 1'048'575)}.run(config::main, [](User& user) {
        user.choose("New Configuration");
        define_packs(user, {{{0, 0}, {0, 1}}});
        user.choose("Define System Drive");
        user.choose("Create System Drive");
        user.choose("RAID 1");
        user.press(kEnter);
        answer(user, "Capacity      = 1048575 MB", "YES");
        save(user);
        EXPECT_EQ(drives_held(user).at(0).spans,
                  (std::vector<sim::Span>{{{{0, 0}, {0, 1}}, 0, 1'048'575 * kMb}}));
    });
}

// Esc does not turn the offer down: the question to save still comes, and 1:2 is stored as a
// standby.
TEST(Editor, OffersNewDisksAsStandbysAndKeepsAskingAfterEsc) {
    const std::string machine = controller("eisa", "targets = 12") + disks(3) + disk("1:2") + disk("1:9") +
                                drive("disks = ['0:0', '0:1', '0:2']");
    Scenario{machine}.run(config::main, [](User& user) {
        user.choose("View/Update");
        user.press(kEsc);
        user.see("Some unconfigured drives were found.");
        user.press(kEsc, 2);
        answer(user, "SAVE configuration ?", "YES");
        EXPECT_EQ(user.controller().configuration.device({1, 2}).state, sim::kStandby);

        user.choose("View/Update");
        user.choose("Define Pack");
        user.choose("Create  Pack");
        // Takes 1:2, the only disk that can still be added.
        user.press(kEnter);
        user.see("Pack Definition");  // 1:9 has no entry in the older form, so the grid has closed
        user.see_no("<ESC> to Close Pack");
    });
}

TEST(Editor, FunctionKeysShowWhatDoesNotFit) {
    std::string machine = controller("pci-memory") + disks(15);
    for (int target = 0; target < 9; ++target)
        machine += drive("raid = 7\ndisks = ['0:" + std::to_string(target) + "']");
    Scenario{machine}.run(config::main, [](User& user) {
        user.choose("View/Update");
        user.choose("Define Pack");
        user.see_no("I-0");
        user.press(platform::kF2);
        user.press(platform::kPageDown);
        user.see("I-0");
        user.press(kEsc, 2);
        user.choose("Define System Drive");
        user.see("Press F4 to View full Display");
        user.press(platform::kF4);
        user.see("8    │         16");
        user.press(kEsc);
        user.press(platform::kF3);
        user.see("I /  1");
    });
}

}  // namespace
