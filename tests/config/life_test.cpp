// An array from its first configuration on, through the real menus.
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

// The steps depend on each other: initialization needs the drive that the automatic configuration
// saved, and the consistency check needs initialized data. Each acknowledge waits for the closing
// message of its step before the next keys go out.
void configure_initialize_and_check(User& user, bool standby) {
    configure_automatically(user, standby);
    acknowledge(user, "Automatic configuration successfully done.");
    initialize(user);
    acknowledge(user, kInitializedWell);
    const sim::Array& array = user.controller().arrays.at(0);
    // One range from block 0 over the full size means that initialization left no gap; a skipped
    // stretch would split the list.
    EXPECT_EQ(array.written.list(), (std::vector<sim::Range>{{0, array.blocks}}));
    check(user);
    acknowledge(user, kConsistent);
}

// These are the attachments besides pci-memory, which the longer story below uses. SCOPED_TRACE
// names the one that failed.
TEST(Life, BeginsAlikeOnEveryAttachment) {
    for (const char* const attach : {"eisa", "mca", "pci-io", "bridge", "scsi", "serial"}) {
        SCOPED_TRACE(attach);
        Scenario{controller(attach) + disks(3, 4)}.run(
            config::main, {"-s"}, [](User& user) { configure_initialize_and_check(user, false); });
    }
}

TEST(Life, OfOneArray) {
    Scenario scenario{controller("pci-memory") + disks(4, 12)};
    scenario.run(config::main, [](User& user) {
        // Asks the controller anew at each use, so every expectation sees what is stored at that
        // moment and not what the program shows.
        const auto held = [&] { return user.controller().stored_configuration(); };
        configure_initialize_and_check(user, true);

        user.choose("Tools");
        kill(user, 0, 2);
        user.press(kEsc);
        EXPECT_EQ(held().drive_state(0), sim::DriveState::critical);
        rebuild(user, 0, 2);
        acknowledge(user, "Rebuild completed successfully.");
        EXPECT_EQ(held().drive_state(0), sim::DriveState::online);

        // Disk 0:0 is the one that the configuration with a standby left out of the pack, so it is
        // free to join as the fourth disk.
        add_to_last_pack(user, 0, 0);
        answer(user, "Irreversible process.", "YES");
        acknowledge(user, "Data migration completed successfully.");
        user.press(kEsc);
        // This copy has to be taken before the clear, as it is the measure for the restored
        // drives.
        const sim::Configuration grown = held();
        EXPECT_EQ(grown.drive(0).spans[0].disks.size(), 4u);

        user.choose("Tools");
        back_up(user, "array.cfg");
        acknowledge(user, "Configuration saved to file.");
        clear(user);
        acknowledge(user, "Configuration cleared.");
        EXPECT_EQ(held().drive_count(), 0u);
        restore(user, "array.cfg");
        acknowledge(user, "Configuration restored successfully.");
        for (unsigned n = 0; n < grown.drive_count(); ++n) EXPECT_EQ(held().drive(n), grown.drive(n));
        print(user, "array.txt");
        user.see("Saved configuration print file.");
    });
    // The added disk stands last although its address is the lowest: the report keeps the order of
    // the pack and does not sort.
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "Pack  0 : [0:1]  [0:2]  [0:3]  [0:0] ",
                        scenario.read_file("array.txt"));
}

TEST(Life, AScsiAttachedControllerAnswersAfterARestore) {
    Scenario{controller("scsi") + disks(3, 4) + drive("disks = ['0:0', '0:1', '0:2']")}.run(
        config::main, [](User& user) {
            user.choose("Tools");
            back_up(user, "array.cfg");
            user.press(' ');
            restore(user, "array.cfg");
            acknowledge(user, "Configuration restored successfully.");
            user.press(kEsc);
            check(user);
            user.see(kConsistent);
        });
}

}  // namespace
