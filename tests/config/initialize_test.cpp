/*
 * Drives the initialization screen on simulated controllers and compares what the user is told
 * with what the controller ends up holding. Most stories build a machine from mirrors that are not
 * yet initialized, run the job, perhaps with a fault or an Esc on the way, and then read the
 * initialized marks from the stored configuration. A drive may gain its mark only when all its
 * blocks were written and the configuration was saved.
 */
#include <algorithm>

#include "tests/config/stories.h"

using namespace config_tests;

namespace {

// A mirror of so many blocks on the first two disks.
std::string mirror(u32 blocks, const std::string& keys = "") {
    // In a mirror the drive is as large as its share of one disk, so mirror(1000) gives a drive of
    // 1000 blocks. The extra keys come last and so belong to this same drive.
    return drive("raid = 1\ndisks = ['0:0', '0:1']\ninitialized = false\nblocks_per_disk = " +
                 std::to_string(blocks) + '\n' + keys);
}

std::vector<bool> marks(const User& user) {
    // Read from the controller and not from the screen, so a mark counts only once it has been
    // saved. The result is in drive order.
    const sim::Configuration held = user.controller().stored_configuration();
    std::vector<bool> initialized;
    for (unsigned n = 0; n < held.drive_count(); ++n) initialized.push_back(held.drive(n).initialized);
    return initialized;
}

TEST(Initialize, WritesEveryBlockOfTheChosenDrivesOnceAndNoOther) {
    const std::string boards[] = {controller("eisa"),
                                  controller("mca"),
                                  controller("mca", "firmware = '2.90'"),
                                  controller("pci-io"),
                                  controller("pci-memory"),
                                  controller("bridge"),
                                  "pc.mode = 'v86'\n" + controller("bridge")};
    for (const std::string& board : boards) {
        SCOPED_TRACE(board);
        Scenario{board + disks(2) + mirror(2048) + mirror(5000) + mirror(40)}.run(
            config::main, [](User& user) {
                initialize(user, {1, 2});
                user.see(kInitializedWell);
                const auto& arrays = user.controller().arrays;
                EXPECT_EQ(arrays[0].blocks_written, 0u);
                for (const int n : {1, 2}) {
                    // A single range from 0 to the end rules out gaps, and the equal count below
                    // rules out a block written twice.
                    EXPECT_EQ(arrays[n].written.list(), (std::vector<sim::Range>{{0, arrays[n].blocks}}));
                    EXPECT_EQ(arrays[n].blocks_written, arrays[n].blocks);
                }
                EXPECT_EQ(marks(user), (std::vector{false, true, true}));

                std::vector<u32> finished;  // drive 1's first blocks, in the order of their statuses
                for (const auto& [ctl, bytes, status, device, cdb] : user.commands())
                    if ((bytes[0] == CMD_WRITE || bytes[0] == CMD_WRITE32) && bytes[1] < 5)
                        finished.push_back(sim::get_le(bytes, 4, 3));
                // Statuses must have come back in another order than that of the blocks, so the
                // checks above also hold for writes that finish out of turn.
                EXPECT_FALSE(std::ranges::is_sorted(finished));
            });
    }
}

TEST(Initialize, SmallBlocksStillFitTheCountByte) {
    // At 256 bytes a block, 64 KB would be 256 blocks, one more than a byte can count. A count cut
    // short would show in the total of 1000.
    const std::string machine =
        controller("pci-memory") + disk("0:0", 16, "block_size = 256") + disk("0:1", 16, "block_size = 256");
    Scenario{machine + mirror(1000)}.run(config::main, {"-b", "256"}, [](User& user) {
        initialize(user);
        user.see(kInitializedWell);
        EXPECT_EQ(user.controller().arrays[0].blocks_written, 1000u);
    });
}

TEST(Initialize, AFailedWriteCostsOnlyItsDriveTheMark) {
    // The box comes only while the drive has blocks left; the last writes are found in the final wait.
    for (const char* const attach : {"eisa", "pci-memory"}) {
        const std::string drives =
            mirror(4096, "unwritable = [300]") + mirror(4096) + mirror(4096, "unwritable = [4095]");
        Scenario{controller(attach) + disks(2) + drives}.run(config::main, [](User& user) {
            initialize(user, {0, 1, 2});
            user.see("System Drive 0 failed");
            // This is the start of the failed write and not the bad block: 0x100 is 256, and the
            // write from there covers block 300.
            user.see("Block Number = 0x00000100");
            user.pass_time(100);
            user.press(' ');
            user.see("Initialization failed.");
            // Drive 1 keeps its mark although the drives on both sides of it failed.
            EXPECT_EQ(marks(user), (std::vector{false, true, false}));
        });
    }
}

TEST(Initialize, EscStopsOnlyAfterYesAndLeavesUnfinishedDrivesUnmarked) {
    Scenario{controller("pci-io") + disks(2) + mirror(128) + mirror(20480)}.run(config::main, [](User& user) {
        const auto pause_after_writes = [&](std::size_t count) {
            // The count runs from the start of the program, so 40 below means 40 writes in all and
            // not 40 after the first pause.
            user.pause_when([&user, count] { return user.commands(CMD_WRITE32).size() >= count; });
        };
        pause_after_writes(10);
        initialize(user, {0, 1});
        user.press(kEsc);
        user.pass_time(100);
        // Set before the NO, because that answer lets the writes go on.
        pause_after_writes(40);
        answer(user, "Do you really want to quit initialization?", "NO");
        user.press(kEsc);
        user.choose("YES");
        user.see("Initialization stopped.");
        // The 128 blocks of drive 0 were done before the stop, so it is marked; drive 1 with its
        // 20480 was not finished.
        EXPECT_EQ(marks(user), (std::vector{true, false}));
    });
}

TEST(Initialize, ByTheControllerIsJudgedByWhatItReports) {
    // Either the job itself fails or one command is answered with an error status; each case must
    // end in the same message and without a mark.
    for (const char* const trouble :
         {"failing_job = 'initialize'", "fault = [{ opcode = 0x28, status = 0x100 }]",
          "fault = [{ opcode = 0x19, status = 1 }]", "fault = [{ opcode = 0x29, status = 0x104 }]"}) {
        SCOPED_TRACE(trouble);
        Scenario{controller("scsi", trouble) + disks(2) + mirror(2048)}.run(config::main, [](User& user) {
            initialize(user);
            user.see("Initialization failed.");
            EXPECT_EQ(marks(user), std::vector{false});
        });
    }
}

TEST(Initialize, HasNotSucceededUntilItsMarksAreSaved) {
    Scenario{controller("eisa") + disks(2) + mirror(2048)}.run(config::main, [&](User& user) {
        refuse(user, CMD_WRITECONFIG, 1);
        initialize(user);
        acknowledge(user, "Error occured in writing the configuration");
        user.see("Initialization failed.");
        // The blocks were written, but the refused save leaves the stored mark as it was.
        EXPECT_EQ(marks(user), std::vector{false});
    });
    // A checksum error on reading it back is no empty configuration to save the marks into.
    Scenario{controller("eisa") + disks(2) + mirror(2048)}.run(config::main, [&](User& user) {
        refuse(user, CMD_READCONFIG, 2);
        initialize(user);
        user.see("FATAL ERROR. Error reading Configuration from FLASH.");
        EXPECT_TRUE(user.halted());
        EXPECT_EQ(user.exit_status(), 70);
        // The run halts before it tries any save, so the stored configuration is not overwritten.
        EXPECT_TRUE(user.commands(CMD_WRITECONFIG).empty());
        EXPECT_EQ(marks(user), std::vector{false});
    });
}

TEST(Initialize, AsksBeforeAnInitializedDriveAndStopsAtEight) {
    std::string machine = controller("pci-memory") + disks(2) +
                          drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 2048");
    // With the initialized drive 0 this makes ten drives, and 1 to 9 can be chosen without a
    // question.
    for (int n = 0; n < 9; ++n) machine += mirror(2048);
    Scenario{machine}.run(config::main, [](User& user) {
        user.type("i2");
        acknowledge(user, "No System Drives have been selected");
        user.type("1\r");
        acknowledge(user, "This System drive has already been initialized.");
        answer(user, "Do you want to select this System Drive ?", "NO");
        user.press(platform::kDown);
        // Drive 0 was declined and does not count. Eight presses select drives 1 to 8, and the
        // ninth goes over the limit.
        user.press(kEnter, 9);
        user.see(" Only 8 simultaneous initializations are allowed.");
    });
}

}  // namespace
