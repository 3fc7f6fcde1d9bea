// What the run holds of the devices once a job of the controller's has ended.
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

const std::string kRaid5 = drive("disks = ['0:0', '0:1', '0:2']");

std::string three_disks(const std::string& keys_of_second = "") {
    return disk_of_blocks("0:0", 264192) + disk_of_blocks("0:1", 264192, keys_of_second) +
           disk_of_blocks("0:2", 264192);
}

// Where the job leaves a grid on the screen, it shows the disk dead by the time the outcome is told.
void told_with_grid(User& user, std::string_view outcome, sim::Address dead) {
    user.see(outcome);
    EXPECT_EQ(grid_cell(user, dead.channel, dead.target), "DED");
    user.press(' ');
}

TEST(Jobs, ADiskThatDiesInAJobStaysDeadInTheGridsInALaterSaveAndAfterARestart) {
    const struct {
        std::string machine;
        sim::Address dies;
        std::function<void(User&)> job;  // from the Main Menu back to it
    } cases[] = {
        {controller("pci-memory", "failing_job = 'check'") + three_disks() + kRaid5,
         {0, 0},
         [](User& user) {
             check(user);
             acknowledge(user, "Consistency check FAILED, as one of the dependent physical drive");
         }},
        {controller("eisa", "failing_job = 'check'") + three_disks() + kRaid5,
         {0, 0},
         [](User& user) {
             check(user);
             acknowledge(user, "Consistency check FAILED, as one of the dependent physical drive");
         }},
        {controller("pci-memory", "failing_job = 'rebuild'") + three_disks("state = 'write-only'") + kRaid5,
         {0, 1},
         [](User& user) {
             rebuild(user, 0, 1);
             told_with_grid(user, "Rebuild Failed. Press any key to continue.", {0, 1});
             acknowledge(user, "There are no bad block entries.");
             user.press(kEsc);
         }},
        {controller("pci-memory", "failing_job = 'add-capacity'") + disks(4) + kRaid5,
         {0, 3},
         [](User& user) {
             add_to_last_pack(user, 0, 3);
             answer(user, "Irreversible process.", "YES");
             told_with_grid(user, "Add capacity process failed because of drive problems.", {0, 3});
             user.press(kEsc);
         }},
        {controller("scsi", "failing_job = 'initialize'") + three_disks() +
             drive("disks = ['0:0', '0:1', '0:2']\ninitialized = false"),
         {0, 0},
         [](User& user) {
             initialize(user);
             acknowledge(user, "Initialization failed.");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine.substr(0, c.machine.find("[[controller.device]]")));
        const auto [channel, target] = c.dies;
        const auto shows_dead = [&](User& user, std::string_view item) {
            user.choose(item);
            EXPECT_EQ(grid_cell(user, channel, target), "DED") << item;
            user.press(kEsc);
        };
        Scenario scenario{c.machine};
        scenario.run(config::main, [&](User& user) {
            c.job(user);
            shows_dead(user, "Tools");
            shows_dead(user, "04. Rebuild");
            toggle_write_policy(user);
            if (user.shows("immediate use")) user.press(' ');
            EXPECT_EQ(user.controller().stored_configuration().device(c.dies).state, sim::kDead);
        });
        scenario.run(config::main, [&](User& user) { shows_dead(user, "Tools"); });
    }
}

// After a migration the copy held is not what the controller holds: one refused read of what the job
// left must not leave the run with an empty configuration, nor with the one that it had before the job.
TEST(Jobs, AConfigurationThatCannotBeReadBackAfterAMigrationHaltsTheRun) {
    const std::string kFailedRead = "[[controller.fault]]\nopcode = 0x4E\nnth = 2\nstatus = 2\n";
    Scenario scenario{controller("pci-memory", "failing_job = 'add-capacity'") + disks(4) + kRaid5 +
                      kFailedRead};
    scenario.run(config::main, [](User& user) {
        add_to_last_pack(user, 0, 3);
        answer(user, "Irreversible process.", "YES");
        user.see("FATAL ERROR. Error reading Configuration from FLASH.");
        EXPECT_TRUE(user.halted());
        EXPECT_EQ(user.exit_status(), 70);
        EXPECT_TRUE(user.commands(CMD_WRITECONFIG2).empty());
    });
    scenario.machine = controller("pci-memory") + disks(4) + kRaid5;
    scenario.run(config::main, [](User& user) {
        user.choose("Tools");
        EXPECT_EQ(grid_cell(user, 0, 3), "DED");
        EXPECT_EQ(grid_cell(user, 0, 1), "ONL");
    });
}

// A check or a rebuild changes only what the controller keeps by itself, so where that cannot be read
// the run goes on as it would have without reading it, and says that the screens show what it held.
TEST(Jobs, ACheckOrARebuildWhoseConfigurationCannotBeReadBackEndsAsItWouldHave) {
    const auto failed_read = [](int opcode) {
        return platform::format("[[controller.fault]]\nopcode = 0x%02X\nnth = 2\nstatus = 2\n", opcode);
    };
    const auto not_read_back = [](User& user) {
        acknowledge(user, "The configuration could not be read back from the adapter;");
    };
    const auto restored = [](User& user) {
        acknowledge(user, "Successfully restored consistency.");
        EXPECT_EQ(user.controller().arrays[0].inconsistent.list(), std::vector<sim::Range>{});
    };
    const auto rebuilt = [&](User& user) {
        rebuild(user, 0, 1);
        not_read_back(user);
        user.see("Rebuild completed successfully.");
        EXPECT_EQ(grid_cell(user, 0, 1), "ONL");
        user.press(' ');
    };
    const std::string kOneDead = three_disks("state = 'dead'") + kRaid5;
    const std::string kInconsistent = three_disks() + kRaid5 + "inconsistent = [{ block = 7, blocks = 1 }]\n";
    const struct {
        std::string machine;
        std::function<void(User&)> job;  // from the Main Menu back to it
    } cases[] = {
        {controller("pci-memory") + kOneDead + failed_read(CMD_READCONFIG2), rebuilt},
        // A refusal of the older form's read says nothing of the form in use.
        {controller("pci-memory") + kOneDead + failed_read(CMD_READCONFIG), rebuilt},
        {controller("eisa") + kOneDead + failed_read(CMD_READCONFIG), rebuilt},
        {controller("pci-memory") + kInconsistent + failed_read(CMD_READCONFIG2),
         [&](User& user) {
             check(user, 0, true);
             not_read_back(user);
             acknowledge(user, "Check failed. The next screen will allow you to restore consistency.");
             restored(user);
         }},
        {controller("eisa") + kInconsistent + failed_read(CMD_READCONFIG),
         [&](User& user) {
             check(user);
             not_read_back(user);
             acknowledge(user, "Check failed. The next screen will allow you to restore consistency.");
             answer(user, "Do you want to Restore Consistency ?", "YES");
             restored(user);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine.substr(0, c.machine.find("[[controller.device]]")) +
                     c.machine.substr(c.machine.find("[[controller.fault]]")));
        Scenario{c.machine}.run(config::main, [&](User& user) {
            c.job(user);
            const bool write_back = user.controller().stored_configuration().drive(0).write_back;
            toggle_write_policy(user);
            if (user.shows("immediate use")) user.press(' ');
            EXPECT_FALSE(user.exit_status());
            // The save went through in the form in use, and wrote the drive with all of its disks.
            const sim::Configuration held = user.controller().stored_configuration();
            ASSERT_EQ(held.drive_count(), 1u);
            const sim::SystemDrive saved = held.drive(0);
            EXPECT_NE(saved.write_back, write_back);
            for (const sim::Address at : saved.spans.at(0).disks)
                EXPECT_EQ(held.device(at).state, sim::kOnline);
        });
    }
}

// The copy held is behind the controller's where it could not be read back, so a disk that died in the job
// shows as it was. A save in spite of the line must not put that disk back into its array.
TEST(Jobs, ADiskThatDiedInAJobWhoseConfigurationCannotBeReadBackIsNotSavedOnline) {
    const std::string kFailedRead = "[[controller.fault]]\nopcode = 0x4E\nnth = 2\nstatus = 2\n";
    Scenario scenario{controller("pci-memory", "failing_job = 'check'") + three_disks() + kRaid5 +
                      kFailedRead};
    scenario.run(config::main, [](User& user) {
        check(user);
        acknowledge(user, "The configuration could not be read back from the adapter;");
        acknowledge(user, "Consistency check FAILED, as one of the dependent physical drive");
        toggle_write_policy(user);
        if (user.shows("immediate use")) user.press(' ');
        const sim::Configuration held = user.controller().stored_configuration();
        EXPECT_EQ(held.device({0, 0}).state, sim::kDead);
        EXPECT_EQ(held.device({0, 1}).state, sim::kOnline);
        user.choose("Tools");
        EXPECT_EQ(grid_cell(user, 0, 0), "DED");
    });
}

// Refuses the next command of that kind that the controller takes.
void refuse_next(User& user, CommandCode opcode, Status status) {
    sim::Controller& controller = user.controller();
    controller.description.faults.push_back(
        {opcode, controller.commands_taken_by_opcode[opcode] + 1, status});
}

std::string refused_reads(int opcode, std::initializer_list<int> nths) {
    std::string text;
    for (const int nth : nths)
        text +=
            platform::format("[[controller.fault]]\nopcode = 0x%02X\nnth = %d\nstatus = 1\n", opcode, nth);
    return text;
}

// Where the configuration could not be read back after a job, a save of it takes the states of its disks
// from what the controller holds, dead and online alike, and is not made where that cannot be read.
TEST(Jobs, ASaveOfAConfigurationThatCouldNotBeReadBackTakesItsDiskStatesFromTheControllerOrIsNotMade) {
    const auto not_read_back = [](User& user) {
        acknowledge(user, "The configuration could not be read back from the adapter;");
    };
    const auto checked = [&](User& user) {
        check(user);
        not_read_back(user);
        acknowledge(user, "Consistency check FAILED, as one of the dependent physical drive");
    };
    // Neither the configuration nor the disk's own state can be read after the rebuild, so the run shows
    // the disk as it was, although the controller holds it online.
    const auto rebuilt_unseen = [&](CommandCode state_read) {
        return [=](User& user) {
            refuse_next(user, state_read, 1);
            rebuild(user, 0, 1);
            not_read_back(user);
            told_with_grid(user, "Rebuild Failed. Press any key to continue.", {0, 1});
            acknowledge(user, "There are no bad block entries.");
            user.press(kEsc);
        };
    };
    const auto rebuild_failed = [&](User& user) {
        rebuild(user, 0, 1);
        not_read_back(user);
        user.see("Rebuild Failed. Press any key to continue.");
        user.press(' ');
        acknowledge(user, "There are no bad block entries.");
        user.press(kEsc);
    };
    const std::string kOneDead = three_disks("state = 'dead'") + kRaid5;
    const std::string kWriteOnly = three_disks("state = 'write-only'") + kRaid5;
    const struct {
        std::string machine;
        std::function<void(User&)> job;  // from the Main Menu back to it
        bool read_once_more;             // the save's own read of what the controller holds
        std::vector<u8> states;          // of 0:0, 0:1 and 0:2 after the save
    } cases[] = {
        {controller("pci-memory", "failing_job = 'check'") + three_disks() + kRaid5 +
             refused_reads(CMD_READCONFIG2, {2, 3}),
         checked,
         false,
         {sim::kDead, sim::kOnline, sim::kOnline}},
        {controller("eisa", "failing_job = 'check'") + three_disks() + kRaid5 +
             refused_reads(CMD_READCONFIG, {2, 3}),
         checked,
         false,
         {sim::kDead, sim::kOnline, sim::kOnline}},
        {controller("pci-memory") + kOneDead + refused_reads(CMD_READCONFIG2, {2}),
         rebuilt_unseen(CMD_DEVSTATE2),
         true,
         {sim::kOnline, sim::kOnline, sim::kOnline}},
        {controller("eisa") + kOneDead + refused_reads(CMD_READCONFIG, {2}),
         rebuilt_unseen(CMD_DEVSTATE),
         true,
         {sim::kOnline, sim::kOnline, sim::kOnline}},
        {controller("pci-memory", "failing_job = 'rebuild'") + kWriteOnly +
             refused_reads(CMD_READCONFIG2, {2}),
         rebuild_failed,
         true,
         {sim::kOnline, sim::kDead, sim::kOnline}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine.substr(0, c.machine.find("[[controller.device]]")) +
                     c.machine.substr(c.machine.find("[[controller.fault]]")));
        Scenario{c.machine}.run(config::main, [&](User& user) {
            c.job(user);
            const sim::Configuration before = user.controller().stored_configuration();
            const std::size_t commands_before = user.commands().size();
            toggle_write_policy(user);
            if (!c.read_once_more) {
                acknowledge(user, "The configuration must first be read back from the adapter,");
                user.see("Main Menu");
                const auto written = std::span{user.commands()}.subspan(commands_before);
                EXPECT_FALSE(std::ranges::any_of(written, [](const host::TracedCommand& command) {
                    return command.opcode() == CMD_WRITECONFIG || command.opcode() == CMD_WRITECONFIG2 ||
                           command.opcode() == CMD_WRITELABEL;
                }));
                EXPECT_EQ(user.controller().stored_configuration().bytes, before.bytes);
                toggle_write_policy(user);  // the next read goes through, and so does the save
            }
            if (user.shows("immediate use")) user.press(' ');
            EXPECT_FALSE(user.exit_status());
            const sim::Configuration held = user.controller().stored_configuration();
            ASSERT_EQ(held.drive_count(), 1u);
            EXPECT_NE(held.drive(0).write_back, before.drive(0).write_back);
            for (u8 target = 0; target < 3; ++target)
                EXPECT_EQ(held.device({0, target}).state, c.states[target]) << "0:" << int{target};
            // What the run shows now is what the controller holds.
            user.choose("Tools");
            for (u8 target = 0; target < 3; ++target)
                EXPECT_EQ(grid_cell(user, 0, target), c.states[target] == sim::kDead ? "DED" : "ONL");
        });
    }
}

// A configuration made anew after a refused read-back replaces the one that the job ran on, so it is
// saved as it was made, as it is without the fault; a save of the old one still writes its dead disk dead.
TEST(Jobs, AConfigurationMadeAnewAfterARefusedReadBackIsSavedAsItWasMade) {
    const auto mirror = [](const std::string& disks) {
        return drive("raid = 1\nblocks_per_disk = 262144\ndisks = [" + disks + "]");
    };
    const std::string kMirrors =
        disk_of_blocks("0:0", 264192) + disk_of_blocks("0:1", 264192) + disk_of_blocks("0:2", 264192) +
        disk_of_blocks("0:3", 264192, "state = 'dead'") + mirror("'0:0', '0:1'") + mirror("'0:2', '0:3'");
    const auto new_configuration = [](const std::vector<std::vector<sim::Address>>& packs,
                                      const std::vector<std::pair<std::string, std::string>>& drives) {
        return [=](User& user) {
            user.choose("New Configuration");
            define_packs(user, packs);
            user.choose("Define System Drive");
            for (const auto& [level, size_mb] : drives) create_drive(user, level, size_mb);
            save(user);
        };
    };
    const std::vector<sim::Address> kFirst{{0, 0}, {0, 1}}, kSecond{{0, 2}, {0, 3}};
    const struct {
        const char* story;
        std::function<void(User&)> make;  // from the Main Menu, as far as the end of the save
        std::vector<std::pair<unsigned, std::vector<sim::Address>>> drives;  // level, and disks in order
        std::vector<u8> states;                                              // of 0:0 to 0:3
    } cases[] = {
        {"automatic",
         [](User& user) {
             user.choose("Automatic Configuration");
             answer(user, "Do you want to proceed with Configuration ?", "YES");
             answer(user, "Do you wish to have a Standby drive ?", "NO");
             answer(user, "Do you want to have Write Cache enabled ?", "NO");
             user.see("Automatic configuration successfully done.");
         },
         {{5, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}}},
         {sim::kOnline, sim::kOnline, sim::kOnline, sim::kOnline}},
        {"a RAID 0 over the dead disk",
         new_configuration({kSecond}, {{"0", ""}}),
         {{0, kSecond}},
         {sim::kStandby, sim::kStandby, sim::kOnline, sim::kOnline}},
        // Laid as the old drives were, but made anew all the same.
        {"the same mirrors made anew",
         new_configuration({kFirst, kSecond}, {{"1", "256"}, {"1", ""}}),
         {{1, kFirst}, {1, kSecond}},
         {sim::kOnline, sim::kOnline, sim::kOnline, sim::kOnline}},
        // The old configuration holds on in the first mirror alone.
        {"the second mirror cancelled, and a RAID 0 made over its disks",
         [&](User& user) {
             user.choose("View/Update");
             user.choose("Define Pack");
             user.choose("Cancel  Pack");
             user.pick_device(0, 2);
             create_pack(user, kSecond);
             user.choose("Arrange Pack");
             user.pick_device(0, 2);
             user.choose("Define System Drive");
             create_drive(user, "0");
             save(user);
         },
         {{1, kFirst}, {0, kSecond}},
         {sim::kOnline, sim::kOnline, sim::kOnline, sim::kOnline}},
        {"the old configuration",
         toggle_write_policy,
         {{1, kFirst}, {1, kSecond}},
         {sim::kOnline, sim::kOnline, sim::kOnline, sim::kDead}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        Scenario{controller("pci-memory") + kMirrors + refused_reads(CMD_READCONFIG2, {2})}.run(
            config::main, [&](User& user) {
                check(user);
                acknowledge(user, "The configuration could not be read back from the adapter;");
                acknowledge(user, kConsistent);
                c.make(user);
                if (user.shows("immediate use")) user.press(' ');
                EXPECT_FALSE(user.exit_status());
                const sim::Configuration held = user.controller().stored_configuration();
                ASSERT_EQ(held.drive_count(), c.drives.size());
                for (unsigned n = 0; n < held.drive_count(); ++n) {
                    EXPECT_EQ(held.drive(n).level, c.drives[n].first) << n;
                    EXPECT_EQ(held.drive(n).spans.at(0).disks, c.drives[n].second) << n;
                }
                for (u8 target = 0; target < 4; ++target)
                    EXPECT_EQ(held.device({0, target}).state, c.states[target]) << "0:" << int{target};
            });
    }
}

}  // namespace
