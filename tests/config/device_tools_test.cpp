/*
 * Runs the configuration program against a simulated controller and works its disk tools by key
 * press: error counts, kill, make online, format. A scenario describes controller, disks and
 * drives as text, and its callback then picks disks in the grid and answers the boxes. Results are
 * read in two places, the cells of the grid on the screen and the configuration stored in the
 * controller, because the two must agree even after a refused command. Faults are injected into
 * the controller between key presses, so their place in the sequence decides which command they
 * hit.
 */
#include "sim/devices/disk.h"
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

const std::string kArray = disks(3) + drive("disks = ['0:0', '0:1', '0:2']");

// Reads the stored configuration of the controller, not what the program displays, so a change
// that reached only the screen shows up as a difference from grid_cell().
u8 stored_state(User& user, sim::Address at) {
    return user.controller().stored_configuration().device(at).state;
}

// Marks each disk, confirming it singly, then leaves the grid with Esc, which brings up the one
// question for the whole selection. With "NO" as confirmation nothing is formatted. The boxes that
// report the outcome are left for the caller to dismiss.
void format(User& user, std::initializer_list<sim::Address> disks, std::string_view confirmation = "YES") {
    user.choose("Format Drive");
    for (const auto [channel, target] : disks) {
        user.pick_device(channel, target);
        answer(user, "All DATA will be LOST Proceed with Format ?", "YES");
        EXPECT_EQ(grid_cell(user, channel, target), "FMT");
    }
    user.press(kEsc);
    answer(user, "Do you really want to FORMAT selected drives?", confirmation);
}

TEST(DeviceTools, ErrorCountsAreThoseOfThePickedDisk) {
    for (const char* const attach : {"eisa", "pci-memory"}) {
        Scenario{controller(attach) + kArray + disk("1:2", 16, "error_counts = [1, 22, 255, 4]")}.run(
            config::main, [](User& user) {
                user.choose("Tools");
                user.press('2');
                user.pick_device(1, 2);
                // The counts come in the order of error_counts and are right-aligned in five
                // columns, so 255, the largest value of a byte, has two blanks before it.
                for (const char* const line :
                     {"Channel #     : 1", "Target ID     : 2", "Parity Errors :    1",
                      "Soft Errors   :   22", "Hard Errors   :  255", "Misc. Errors  :    4"})
                    user.see(line);
                user.press(' ');
                // The refusal is set only now, after the first table has been read, so that the
                // same visit sees a success and then a failure. The hint expected at the end shows
                // that the grid survives the failure.
                refuse(user, CMD_ERRTABLE, 1);
                user.pick_device(0, 0);
                acknowledge(user, "Failed to get error table from adapter.");
                user.see("hit <ENTER> to View errors");
            });
    }
}

// There is no system drive here and the second device is a tape, so the tool may not depend on an
// array being present.
TEST(DeviceTools, ErrorCountsOpenWhenNoDiskIsConfigured) {
    Scenario{controller("pci-memory") + disk("1:2", 16, "error_counts = [1, 22, 255, 4]") +
             disk("1:3", 16, "type = 'tape'")}
        .run(config::main, [](User& user) {
            user.choose("Tools");
            user.press('2');
            user.pick_device(1, 2);
            user.see("Soft Errors   :   22");
        });
}

// Byte 4 of the start command carries the wanted state: 0 for the kill, 3 for making online. The
// spare disk 1:0 gives the save in the middle something to change, and that save must not bring
// the killed disk back.
TEST(DeviceTools, KillAndMakeOnlineReachTheControllerAndTheNextSave) {
    for (const char* const attach : {"mca", "pci-memory"}) {
        Scenario{controller(attach) + kArray + disk("1:0")}.run(config::main, [](User& user) {
            user.choose("Tools");
            kill(user, 0, 1);
            EXPECT_EQ(user.commands(CMD_STARTDEV).back().bytes[4], 0);
            EXPECT_EQ(grid_cell(user, 0, 1), "DED");

            user.press(kEsc);
            user.choose("View/Update");
            user.press(kEsc);
            answer(user, "can be configured as Standby drives.", "YES");
            // This box does not come up with every attachment, so it is dismissed only if it is
            // there; an unconditional key press would go to the menu instead.
            if (user.shows("immediate use")) user.press(' ');
            EXPECT_EQ(stored_state(user, {0, 1}), sim::kDead);

            user.choose("Tools");
            make_online(user, 0, 1);
            EXPECT_EQ(user.commands(CMD_STARTDEV).back().bytes[4], 3);
            EXPECT_EQ(grid_cell(user, 0, 1), "ONL");
            EXPECT_EQ(stored_state(user, {0, 1}), sim::kOnline);

            // 1:0 belongs to no drive, so once killed it cannot be made online, and the program
            // has to say why.
            kill(user, 1, 0);
            user.choose("Make Online");
            user.pick_device(1, 0);
            user.see("It is no longer a part of any System drive.");
        });
    }
}

// Online members and a standby leave nothing to format, so the first scenario gets a message and
// stays in the menu. In the second the only member is already dead, yet the standby still gives
// the kill grid something to offer.
TEST(DeviceTools, AGridOpensOnlyWhenItOffersADrive) {
    const std::string standby = disk("1:0", 16, "state = 'standby'");
    Scenario{controller("pci-memory") + kArray + standby}.run(config::main, [](User& user) {
        user.choose("Tools");
        user.choose("Format Drive");
        acknowledge(user, "the state of the connected drives does not support this option.");
        user.see_no("<ESC> to Format");
        user.see("<ESC> to Previous Menu");
    });
    Scenario{controller("pci-memory") + disk("0:0", 16, "state = 'dead'") + standby +
             drive("raid = 0\ndisks = ['0:0']")}
        .run(config::main, [](User& user) {
            user.choose("Tools");
            kill(user, 1, 0);
            EXPECT_EQ(grid_cell(user, 1, 0), "DED");
            EXPECT_EQ(stored_state(user, {1, 0}), sim::kDead);
        });
}

TEST(DeviceTools, TheGridShowsWhatTheControllerHoldsWhenAStartFails) {
    Scenario{controller("pci-memory") + kArray}.run(config::main, [](User& user) {
        auto& faults = user.controller().description.faults;
        // Checks both views of one disk on channel 0, so neither the screen nor the controller can
        // be right alone.
        const auto expect_state = [&](int target, u8 state, const char* shown) {
            EXPECT_EQ(stored_state(user, {0, static_cast<u8>(target)}), state);
            EXPECT_EQ(grid_cell(user, 0, target), shown);
        };
        user.choose("Tools");
        kill(user, 0, 0);

        // This refusal stands for the kill of 0:1 and for the start of 0:0 after it. Each disk
        // keeps its former state, and the message has to name that state rather than the wanted
        // one.
        refuse(user, CMD_STARTDEV, 0x0F00);
        kill(user, 0, 1);
        acknowledge(user, "Failed to  kill the device. The state of the device is ONLINE.");
        expect_state(1, sim::kOnline, "ONL");
        make_online(user, 0, 0);
        acknowledge(user, "Failed to start the device. The state of the Device is DEAD.");
        expect_state(0, sim::kDead, "DED");

        // Without this the start command would still be refused and the next case, where only the
        // disk fails to answer, would not be reached.
        faults.clear();
        refuse(user, CMD_PASSTHRU, 0x0E);  // the controller takes the state, but no disk answers
        make_online(user, 0, 0);
        acknowledge(user, "Failed to start the device. The state of the Device is DEAD.");
        expect_state(0, sim::kDead, "DED");
        // The pass-through fault is still in force: a kill must succeed without an answer from the
        // disk.
        kill(user, 0, 1);
        user.see_no("Failed");
        expect_state(1, sim::kDead, "DED");
    });
}

TEST(DeviceTools, MakeOnlineLeavesADiskTooSmallForItsSpansDead) {
    const std::string mirror = drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 32768");
    const struct {
        std::string disks;
        platform::Arguments arguments;
        // Whether a rebuild is tried first, which formats the disk and so changes its block count
        // before Make Online sees it.
        bool rebuilt;
    } cases[] = {
        {disk("0:0") + disk("0:1", 8, "state = 'dead'"), {}, false},
        // The format before a rebuild halves it to the larger blocks, and the rebuild refuses it.
        {disk("0:0", 16, "block_size = 1024") + disk("0:1", 16, "state = 'dead'"), {"-b", "1024"}, true},
    };
    for (const auto& c : cases) {
        Scenario{controller("eisa") + c.disks + mirror}.run(config::main, c.arguments, [&](User& user) {
            if (c.rebuilt) {
                rebuild(user, 0, 1, true);
                acknowledge(user, "it is too small for its place in the System drive(s).");
                // The size is checked before the controller is asked, so no rebuild command may
                // have been sent.
                EXPECT_TRUE(user.commands(CMD_REBUILD).empty());
                user.press(kEsc);
            }
            user.choose("Tools");
            make_online(user, 0, 1);
            acknowledge(user, "Failed to start the device. The state of the Device is DEAD.");
            EXPECT_EQ(stored_state(user, {0, 1}), sim::kDead);
            EXPECT_EQ(grid_cell(user, 0, 1), "DED");
        });
    }
}

TEST(DeviceTools, MakeOnlineLeavesTheReserveOfTheLayoutFree) {
    const std::string mirror = drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 32768");
    const struct {
        // Spans end at block 32768. With 32768 + 129 blocks the last address is 32896, and less a
        // reserve of 128 that is just 32768, so the disk serves; one block fewer fails. With -c
        // the same sum works out at 16 and 17 blocks, a reserve of 16.
        u32 blocks;
        platform::Arguments arguments;
        bool serves;
    } cases[] = {
        // The sound disk shows the new layout, so a replacement needs room for its reserve behind the
        // spans, which end no later than the last block address less the reserve.
        {32768 + 8, {}, false},  {32768 + 127, {}, false},    {32768 + 128, {}, false},
        {32768 + 129, {}, true}, {32768 + 16, {"-c"}, false}, {32768 + 17, {"-c"}, true},
    };
    for (const auto& c : cases) {
        const std::string replacement = disk_of_blocks("0:1", c.blocks, "state = 'dead'");
        Scenario{controller("eisa") + disk("0:0") + replacement + mirror}.run(
            config::main, c.arguments, [&](User& user) {
                user.choose("Tools");
                make_online(user, 0, 1);
                if (!c.serves)
                    acknowledge(user, "Failed to start the device. The state of the Device is DEAD.");
                EXPECT_EQ(stored_state(user, {0, 1}), c.serves ? sim::kOnline : sim::kDead) << c.blocks;
                EXPECT_EQ(grid_cell(user, 0, 1), c.serves ? "ONL" : "DED");
            });
    }
}

TEST(DeviceTools, NoRefusedOrUnansweredStartOfMakeOnlineLeavesOnlineADiskThatCannotServe) {
    // These are message texts and hide nothing of sim::kDead and sim::kOnline, which are the
    // states and stay qualified below.
    constexpr const char *kDead = "Failed to start the device. The state of the Device is DEAD.",
                         *kOnline = "Failed to start the device. The state of the Device is ONLINE.";
    constexpr std::optional<u16> kSilent;
    // The spans need 32768 blocks. The small disk has half of that, the large one 17 * 2048 =
    // 34816, which leaves room for the reserve too.
    constexpr u32 kTooSmall = 16384, kLargeEnough = 17 * kMb;
    struct Fault {
        CommandCode opcode;
        u32 nth;  // from the first of Make Online
        // An empty status means that the command gets no answer at all, as opposed to a refusal.
        std::optional<u16> status;
    };
    // A usable disk is started twice, with an inquiry after each start, and a third start takes it
    // back if the last inquiry fails. When that third one is refused as well, the controller keeps
    // the disk online and the message has to say so. Silence on the second start halts the run
    // only for the large disk; for the small one it makes no difference.
    const struct {
        u32 blocks;
        std::vector<Fault> faults;
        u8 held;
        const char* message;  // none: the run halts
    } cases[] = {
        {kTooSmall, {{CMD_STARTDEV, 1, 0x0F00}}, sim::kDead, kDead},
        {kTooSmall, {{CMD_STARTDEV, 1, kSilent}}, sim::kDead, nullptr},
        {kTooSmall, {{CMD_STARTDEV, 2, 0x0F00}}, sim::kDead, kDead},
        {kTooSmall, {{CMD_STARTDEV, 2, kSilent}}, sim::kDead, kDead},
        {kLargeEnough, {{CMD_STARTDEV, 1, 0x0F00}}, sim::kDead, kDead},
        {kLargeEnough, {{CMD_STARTDEV, 1, kSilent}}, sim::kDead, nullptr},
        {kLargeEnough, {{CMD_STARTDEV, 2, 0x0F00}}, sim::kDead, kDead},
        {kLargeEnough, {{CMD_STARTDEV, 2, kSilent}}, sim::kDead, nullptr},
        // The disk answers the inquiry after the first start, but not the one after the second.
        {kLargeEnough, {{CMD_PASSTHRU, 3, 0x0E}}, sim::kDead, kDead},
        {kLargeEnough, {{CMD_PASSTHRU, 3, 0x0E}, {CMD_STARTDEV, 3, 0x0F00}}, sim::kOnline, kOnline},
    };
    const std::string mirror = drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 32768");
    for (const auto& c : cases) {
        const std::string replacement = disk_of_blocks("0:1", c.blocks, "state = 'dead'");
        Scenario{controller("eisa") + disk("0:0") + replacement + mirror}.run(config::main, [&](User& user) {
            user.choose("Tools");
            sim::Controller& board = user.controller();
            // Faults count commands from power-on, so nth is added to those already taken: after
            // two starts, nth = 1 hits the third. This must follow the entry into Tools, which can
            // send start commands of its own.
            for (const Fault& fault : c.faults)
                board.description.faults.push_back(
                    {fault.opcode, board.commands_taken_by_opcode[fault.opcode] + fault.nth, fault.status});
            make_online(user, 0, 1);
            if (c.message) acknowledge(user, c.message);
            EXPECT_EQ(user.halted(), !c.message);
            EXPECT_EQ(stored_state(user, {0, 1}), c.held);
            EXPECT_EQ(grid_cell(user, 0, 1), c.held == sim::kOnline ? "ONL" : "DED");
        });
    }
}

TEST(DeviceTools, ADiskConnectedLateIsFoundOnEntering) {
    Scenario{controller("pci-memory") + kArray + disk("1:0", 16, "failing_operations = [0x12]")}.run(
        config::main, [](User& user) {
            // The disk failed while the program was starting and answers from here on, so only a
            // fresh search on entering Tools can find it.
            user.controller().device({1, 0})->description.failing_operations.clear();
            user.choose("Tools");
            EXPECT_EQ(grid_cell(user, 1, 0), "RDY");
            EXPECT_EQ(user.commands(CMD_STARTDEV).back().bytes[4], 0x20);
        });
}

// The scenario runs twice on the same machine, the second time to see that the new block size
// outlives the program. Disk 0:1 is killed first because an online member is not offered for
// formatting.
TEST(Format, OneFailureDoesNotStopTheOthersAndANewBlockSizeLasts) {
    Scenario scenario{controller("pci-memory") + kArray + disk("1:0", 16, "block_size = 1024") +
                      disk("1:1", 16, "failing_operations = [0x04]") +
                      disk("1:2", 16, "busy_operations = [0x04]") +
                      disk("1:3", 16, "failing_operations = [0x1A]") + disk("1:4")};
    scenario.run(config::main, [](User& user) {
        const auto contents = [&](sim::Address at) -> sim::SparseBlocks& {
            return dynamic_cast<sim::Disk&>(*user.controller().device(at)).contents;
        };
        // Marks three disks: 0:1 will be formatted and must lose the data, while 0:0 is never
        // picked and 1:4 is declined with "NO", so both must keep it.
        for (const sim::Address at : {sim::Address{0, 0}, {0, 1}, {1, 4}})
            contents(at).write(5, sim::Bytes(512, 7));
        user.choose("Tools");
        kill(user, 0, 1);
        EXPECT_EQ(grid_cell(user, 1, 0), "UNF");
        format(user, {{1, 4}}, "NO");
        EXPECT_EQ(grid_cell(user, 1, 4), "RDY");

        format(user, {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}});
        // A set, because the failure boxes may come in any order.
        std::set<int> failed;
        for (; user.shows("FORMAT Failed on Device."); user.press(' ')) {
            for (int target = 0; target < 5; ++target)
                if (user.shows("Channel # 1  Target ID " + std::to_string(target))) failed.insert(target);
            // Nine hours is more than the eight a format may take, so time spent waiting at a box
            // must not count against the formats still running.
            user.pass_time(9 * 60 * 60);  // nobody is there to see the box
        }
        EXPECT_EQ(failed, (std::set{1, 2, 3}));
        acknowledge(user, "Formatting completed. Press any key to continue.");

        EXPECT_EQ(grid_cell(user, 0, 1) + grid_cell(user, 1, 0) + grid_cell(user, 1, 1), "DEDRDYRDY");
        EXPECT_EQ(stored_state(user, {0, 1}), sim::kDead);
        EXPECT_TRUE(contents({0, 1}).never_written());
        EXPECT_FALSE(contents({0, 0}).never_written() || contents({1, 4}).never_written());
    });
    scenario.run(config::main, [](User& user) {
        user.choose("Tools");
        EXPECT_EQ(grid_cell(user, 1, 0), "RDY");
        // The disk had 17 * 2048 = 34816 blocks of 1024 bytes; formatted to 512 bytes it has twice
        // as many, 69632.
        EXPECT_EQ(user.controller().device({1, 0})->description.blocks, 2 * 17 * kMb);
        refuse(user, CMD_STARTDEV, 0x0F00);
        format(user, {{1, 0}});
        user.see("Failed to start Device after formatting.");
    });
}

// The disk never answers the format, so only the time limit ends the wait. The clock is the
// simulated one; it must stand within a minute of 28800 seconds.
TEST(Format, OneThatNeverEndsHaltsAfterEightHours) {
    Scenario{controller("eisa") + disk("0:0", 16, "silent_operations = [0x04]")}.run(
        config::main, [](User& user) {
            user.choose("Tools");
            format(user, {{0, 0}});
            user.see("Adapter not responding to commands.");
            EXPECT_TRUE(user.halted());
            EXPECT_NEAR(user.machine().pc.clock.now_ns() / sim::kSecond, 8 * 60 * 60, 60);
        });
}

}  // namespace
