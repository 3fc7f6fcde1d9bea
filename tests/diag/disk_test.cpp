// The I/O tests of disks and CD-ROMs, and their reports.
#include <algorithm>
#include <random>

#include "tests/diag/stories.h"

namespace diag_tests {
namespace {

// The SCSI operation codes of READ(10) and WRITE(10).
constexpr u8 kRead = 0x28, kWrite = 0x2A;
// The tests offer a disk's size rounded down to a multiple of 2048 blocks: 2200 becomes 2048, so
// blocks 2048 to 2199 lie beyond the range of a complete test.
constexpr u32 kBlocks = 2200, kUsable = 2048;

// The comma at the end lets several disks be strung together in one array. Further keys in `more`
// must start with a comma of their own.
std::string small_disk(const std::string& at, const std::string& more = "") {
    return format("{ at = '%s', blocks = %u%s },", at.c_str(), kBlocks, more.c_str());
}

sim::Bytes contents(const sim::Disk& disk, u32 first, u32 blocks) {
    sim::Bytes bytes(blocks * disk.description.block_size);
    disk.contents.read(first, bytes);
    return bytes;
}

// The generator starts from its default seed each time, so every call produces the same sequence;
// two ranges filled this way start with equal bytes. The copy returned is what later comparisons
// are made with.
sim::Bytes put_data(sim::Disk& disk, u32 first, u32 blocks) {
    sim::Bytes bytes(blocks * disk.description.block_size);
    std::ranges::generate(bytes, std::minstd_rand{});
    disk.contents.write(first, bytes);
    return bytes;
}

// Stops where the devices are picked; for a destructive test a question comes first.
void start_picking(User& user, std::string_view kind) {
    choose_each(user, {"Device Diagnostics", "Hard Disk", "Complete Test", kind});
}

TEST(Disks, BadBlocksAreReportedOnScreenAndInBothFiles) {
    Scenario scenario{
        machine_with(small_disk("0:0") + small_disk("1:12", ", bad_blocks = [0, 100, 101, 2047, 2048]"))};
    // The old file is longer than the new log and has the name that the log will get, so the exact
    // comparison below fails if any of it survives. LONGNAME1234 is cut to eight characters, and
    // the extension is the channel and the target in hexadecimal: 1 and 12 give 1c.
    scenario.write_file("LONGNAME.1c", std::string(1000, 'x'));
    scenario.run(diag::main, {"-b", "LONGNAME1234"}, [&](User& user) {
        start_picking(user, "Non-Destructive");
        // Three keys for each of the two disks, which accept the range offered; Esc then ends the
        // picking.
        user.press(kEnter, 6);
        user.press(kEsc);
        user.see("Channel 0 & Target 0 has no Bad Blocks.");
        user.see("Channel 1 & Target 12 has some Bad Blocks.");
        user.see(kWentWrong);
        EXPECT_TRUE(sent(user, kWrite).empty());
        const std::string header = "\r\n Performing Non-Destructive Disk I/O Test    Channel ";
        EXPECT_EQ(scenario.read_file("LONGNAME.00"), header + "0 Target 0");
        // Block 2048 is bad too but missing here, since the range ends at 2047.
        EXPECT_EQ(scenario.read_file("LONGNAME.1c"),
                  header + "1 Target c\r\n Block# 0\r\n Block# 100\r\n Block# 101\r\n Block# 2047");

        user.press(kEnter, 2);
        for (const auto& [channel, target, complaint] : {std::tuple{3u, 0u, "Invalid Channel Number"},
                                                         {0, 16, "Invalid Target Number"},
                                                         {0, 0, "No Bad Block Entries Available"}}) {
            fill_in(user, {channel, target});
            user.see(complaint);
            user.press(' ');
        }
        const auto view_and_save_as = [&](std::string_view name) {
            user.type("y");
            fill_in(user, {1, 12});
            user.see("Block # = 000002047");
            user.press(kEsc);
            user.type("y");
            user.type(name);
            user.press(kEnter);
        };
        // An empty name falls back to BADBLOCK, with the same extension as a log.
        view_and_save_as("");
        EXPECT_EQ(scenario.read_file("BADBLOCK.1c"),
                  "Channel  : 1\r\nTarget   : c\r\nVendor   : SIM     \r\nSize     : 1 MB\r\nEntries  : 4\r\n"
                  "Block # = 000000000\r\nBlock # = 000000100\r\nBlock # = 000000101\r\nBlock # = 000002047");
        for (const char* const name : {"no/where", "/dev/full"}) {
            view_and_save_as(name);
            user.see("Error in creating file");
            user.press(' ');
        }
    });
}

TEST(Disks, ALogGoesIntoTheFoldersNamedAndOnlyItsOwnNameIsCut) {
    const std::string machine = "pc.drive_a = 'floppy'\n" +
                                machine_with(small_disk("0:0", ", bad_blocks = [2050]") + small_disk("0:1"));
    // Eight characters are kept of the last part alone: BADBLOCKS loses its S, ABCDEFGH stays
    // whole, and neither the drive letter nor the folders count. The dot in LOGS.OLD must not be
    // taken for the start of an extension. Drive A, in either case, is the folder floppy.
    for (const auto& [base, log] : {std::pair{"reports/disk1/BAD", "reports/disk1/BAD"},
                                    {"reports/disk1/BADBLOCKS", "reports/disk1/BADBLOCK"},
                                    {"A:\\LOGS.OLD\\BADBLOCKS", "floppy/LOGS.OLD/BADBLOCK"},
                                    {"A:BADBLOCKS", "floppy/BADBLOCK"},
                                    {"a:ABCDEFGH", "floppy/ABCDEFGH"}}) {
        Scenario scenario{machine};
        for (const char* const folder : {"reports/disk1/", "floppy/LOGS.OLD/"})
            std::filesystem::create_directories(scenario.folder / folder);
        scenario.run(diag::main, {"-b", base}, [&](User& user) {
            choose_each(user, {"Device Diagnostics", "Hard Disk", "Quick Test"});
            user.see(kWentWrong);
            const std::string header = "\r\nPerforming Quick Disk I/O Test Channel 0 Target ";
            EXPECT_EQ(scenario.read_file(log + std::string{".00"}), header + "0\r\n Block# 2050") << base;
            EXPECT_EQ(scenario.read_file(log + std::string{".01"}), header + "1") << base;
            // The first eight characters of the whole path are "reports/", so a cut in the wrong
            // place would leave a file of this name.
            EXPECT_FALSE(std::filesystem::exists(scenario.folder / "reports/.00")) << base;
        });
    }
}

TEST(Disks, TheListStopsAt199AndTheLogGoesOn) {
    std::string bad_blocks;
    for (int block = 0; block < 250; ++block) bad_blocks += std::to_string(block) + ',';
    Scenario scenario{machine_with(small_disk("0:0", ", bad_blocks = [" + bad_blocks + "]"))};
    scenario.run(diag::main, {"-b", "LOG"}, [&](User& user) {
        start_picking(user, "Non-Destructive");
        user.press(kEnter, 3);
        user.press(kEsc);
        // The log has all 250 blocks, up to 249, although the list on screen stops earlier.
        EXPECT_TRUE(scenario.read_file("LOG.00").ends_with("Block# 248\r\n Block# 249"));
        user.press(kEnter, 2);
        fill_in(user, {0, 0});
        user.see("Entries  : 199");
        // More steps than the 199 entries, blocks 0 to 198, so the view is at the end for certain.
        // One page up then moves 198 out of sight.
        user.press(kDown, 200);
        user.press(kPageUp);
        user.see("Block # = 000000197");
        user.see_no("Block # = 000000198");
    });
}

TEST(Disks, ADestructiveTestChangesOnlyItsRange) {
    for (const u32 block_size : {512u, 520u, 16384u}) {
        Scenario scenario{
            machine_with(small_disk("0:0", format(", block_size = %u, bad_blocks = [21, 23]", block_size)))};
        scenario.run(diag::main, {"-b", "LOG"}, [&](User& user) {
            auto& disk = device<sim::Disk>(user, 0, 0);
            // The filled blocks, 0 to 2 and 23 to 42, touch the tested range on both sides, so a
            // write one block too far would show.
            const sim::Bytes before = put_data(disk, 0, 3), behind = put_data(disk, 23, 20);
            start_picking(user, "2. Destructive");
            user.type("y");
            user.press(kEnter);
            // The end is not part of the range: blocks 3 to 22 are tested.
            fill_in(user, {3, 23});
            user.press(kEsc);
            user.type("y");
            user.see(kWentWrong);
            // A destructive run logs block 21 twice, where a read-only run logs a bad block once.
            // Block 23 is bad too, but it is the end of the range and must not appear.
            EXPECT_TRUE(scenario.read_file("LOG.00").ends_with("Target 0\r\n Block# 21\r\n Block# 21"));
            EXPECT_EQ(contents(disk, 0, 3), before);
            EXPECT_EQ(contents(disk, 23, 20), behind);
            // The last four bytes of a tested block hold its own number, low byte first. The first
            // and the last block of the range are checked, at each block size.
            for (const u32 block : {3, 22})
                EXPECT_EQ(sim::get_le(contents(disk, block, 1), block_size - 4, 4), block);
        });
    }
}

TEST(Disks, NothingIsDestroyedWithoutTwoYeses) {
    Scenario{machine_with(small_disk("0:0"))}.run(diag::main, [](User& user) {
        start_picking(user, "2. Destructive");
        // Enter takes the preset answer, which refuses. The second attempt says YES here and is
        // refused at the last question, after the disk and range are chosen.
        user.press(kEnter);
        choose_each(user, {"2. Destructive", "YES"});
        user.press(kEnter, 3);
        user.press(kEsc);
        user.see("All existing data on the media will be destroyed");
        user.press(kEnter);
        user.see("DEVICE DIAGNOSTICS");
        EXPECT_TRUE(device<sim::Disk>(user, 0, 0).contents.never_written());
    });
}

TEST(Disks, RangesAreCheckedAndEightDevicesAreTheMost) {
    std::string devices = "{ at = '0:0', blocks = 1000 }, { at = '0:1', blocks = 0xFFFFFFFF },";
    for (int target = 8; target < 16; ++target) devices += small_disk(format("1:%d", target));
    Scenario{machine_with(devices)}.run(diag::main, [](User& user) {
        const auto refused = [&] {
            user.see("Invalid Logical Block Address");
            user.press(' ');
        };
        start_picking(user, "Non-Destructive");
        // 1000 blocks round down to none, so this disk is refused as soon as it is picked, before
        // any range is typed.
        user.pick_device(0, 0);
        refused();

        // 0xFFFFFFFF blocks rounded down to a multiple of 2048.
        constexpr u64 kCapacity = 0xFFFFF800;
        user.pick_device(0, 1);
        // An empty range, one that ends a block too late, and an end above 32 bits. The last would
        // become 5, and look valid, if its upper bits were dropped.
        for (const auto& [start, end] : {std::pair<u64, u64>{5, 5}, {0, kCapacity + 1}, {0, 0x100000005}}) {
            fill_in(user, {start, end});
            refused();
        }
        // Just the last usable block. With the seven disks below that makes eight, and target 15
        // would be the ninth.
        fill_in(user, {kCapacity - 1, kCapacity});
        for (int target = 8; target < 15; ++target) {
            user.pick_device(1, target);
            fill_in(user, {0, 16});
        }
        user.pick_device(1, 15);
        user.see("only 8 drives can be tested");
        user.press(' ');
        user.see(kWentWell);
        EXPECT_EQ(sent(user, kRead).size(), 8u);
        // Bytes 2 to 5 hold the block, high byte first: 0xFFFFF7FF is kCapacity - 1. Bytes 7 and 8
        // give a length of one block.
        EXPECT_EQ(sent(user, kRead)[0], (sim::Bytes{kRead, 0, 0xFF, 0xFF, 0xF7, 0xFF, 0, 0, 1, 0}));
    });
}

TEST(Disks, ProgressShowsAndAStoppedRunClaimsNoSuccess) {
    Scenario{machine_with(small_disk("0:3"))}.run(diag::main, [](User& user) {
        start_picking(user, "Non-Destructive");
        user.press(kEnter, 3);
        // At 16 blocks a read the 2048 blocks take 128 reads, so the 65th is just past half.
        pause_after(user, kRead, 65);
        user.press(kEsc);
        for (const char* const text :
             {"Performing Non-Destructive Disk I/O Test", "Chn#: 0 Tgt#: 3", "READ", "50%"})
            user.see(text);
        user.press(' ');
        pause_after(user, kRead, 100);
        // Declining lets the run go on until the 100th read, where the next question is answered
        // with yes.
        user.type("n");
        terminate_run(user);
        user.see("Press any key to continue");
        user.press(' ');
        user.pass_time(1);
        // Time has passed since the stop, so a command still sent after it would be counted here.
        EXPECT_EQ(sent(user, kRead).size(), 100u);
    });
}

TEST(Disks, TheQuickTestLeavesEveryByteAsItWasWheneverItIsStopped) {
    constexpr std::size_t kNeverStopped = 100;
    const u32 block_sizes[] = {256, 512, 4096, 32768};
    std::string devices;
    for (int target = 0; const u32 size : block_sizes)
        devices += small_disk(format("0:%d", target++), format(", block_size = %u", size));

    // Two disks take four writes in the test of every bus below, which is two each. At that rate 1
    // and 7 stop between the two writes of a disk, where its old data has yet to come back, and 4
    // stops after the second disk. 100 is never reached.
    for (const std::size_t writes : {std::size_t{1}, std::size_t{4}, std::size_t{7}, kNeverStopped}) {
        Scenario{machine_with(devices)}.run(diag::main, [&](User& user) {
            std::vector<sim::Bytes> before;
            for (u8 target = 0; target < std::size(block_sizes); ++target)
                before.push_back(put_data(device<sim::Disk>(user, 0, target), kUsable - 2, 12));
            choose_each(user, {"Device Diagnostics", "Hard Disk"});
            // Armed before the item is chosen, because the Quick Test starts without a further
            // question.
            pause_after(user, kWrite, writes);
            user.choose("Quick Test");
            if (writes != kNeverStopped) terminate_run(user);
            user.see(writes == kNeverStopped ? kWentWell : "Press any key to continue");
            user.pass_time(1);
            for (u8 target = 0; target < before.size(); ++target)
                EXPECT_TRUE(contents(device<sim::Disk>(user, 0, target), kUsable - 2, 12) == before[target]);
        });
    }
}

TEST(Disks, AQuickTestThatCannotSaveWritesNothingAndFails) {
    // The fault below counts pass-throughs: with four spent on the scan, the fifth is the first
    // that the test itself sends.
    const std::string one_target = "channels = 1\ntargets = 1\n";  // so the scan takes four pass-throughs
    // Three ways to miss the old data: a bad block, a command that fails for another reason, and a
    // heap without room for it. The second finds no bad block, and yet the run must count as
    // failed.
    for (const auto& [machine, verdict] : {
             std::pair{machine_with(small_disk("0:0", ", bad_blocks = [2050]")), "some Bad Blocks"},
             {machine_with(small_disk("0:0"), one_target + "fault = [{ opcode = 4, nth = 5, status = 9 }]"),
              "no Bad Blocks"},
             {"pc.heap = 4000\n" + machine_with(small_disk("0:0")), "with errors"},
         }) {
        Scenario{machine}.run(diag::main, [&](User& user) {
            choose_each(user, {"Device Diagnostics", "Hard Disk", "Quick Test"});
            user.see(verdict);
            user.see(kWentWrong);
            // Without a copy of the old data a write could not be undone, so none may be sent.
            EXPECT_TRUE(sent(user, kWrite).empty());
        });
    }
}

TEST(Disks, DevicesAreTestedOnEveryBusWithAndWithoutAMemoryManager) {
    for (const std::string pc : {"mode = 'v86'", "a20 = false"}) {
        for (const std::string attach : {"eisa", "mca", "pci-io", "pci-memory", "bridge"}) {
            Scenario scenario{"pc." + pc + "\n[[controller]]\nattach = '" + attach + "'\ndevice = [" +
                              small_disk("0:1") + small_disk("1:6") + ']'};
            scenario.run(diag::main, [](User& user) {
                choose_each(user, {"Device Diagnostics", "Hard Disk", "Quick Test"});
                user.see(kWentWell);
                // Two writes for each of the two disks, so neither was left out.
                EXPECT_EQ(sent(user, kWrite).size(), 4u);
            });
        }
    }
}

TEST(Cdroms, AreOnlyReadAndOnlyInsideTheRange) {
    Scenario scenario{machine_with("{ at = '0:5', type = 'cdrom', bad_blocks = [19, 20, 31, 39, 40] }")};
    scenario.run(diag::main, {"-b", "CD"}, [&](User& user) {
        choose_each(user, {"Device Diagnostics", "Hard Disk", "Quick Test"});
        user.see("No DISK is connected to perform this test");
        user.press(' ');

        choose_each(user, {"CD-ROM", "Quick Test"});
        // Block 20 is bad as well but unlisted, since the quick range ends before it.
        EXPECT_EQ(scenario.read_file("CD.05"),
                  "\r\nPerforming Quick CD-ROM I/O Test Channel 0 Target 5\r\n Block# 19");
        // The space leaves the result, and n turns down the offer that follows.
        user.type(" n");

        choose_each(user, {"CD-ROM", "Complete Test"});
        EXPECT_EQ(user.text_in(Look::disabled), " 2. Destructive     ");
        user.press(kEnter, 2);
        fill_in(user, {30, 40});
        user.press(kEsc);
        // From 30 up to but not including 40: the bad blocks 19, 20 and 40 lie outside.
        EXPECT_TRUE(scenario.read_file("CD.05").ends_with("Target 5\r\n Block# 31\r\n Block# 39"));
    });
}

}  // namespace
TEST(Files, AWriteThatFailsIsReported) {
    Scenario scenario{machine_with("{ at = '0:0' }")};
    // The link gives /dev/full the name that the log of channel 0, target 0 gets. Opening it works
    // and writing fails for lack of space, so the error has to be noticed at the write.
    std::filesystem::create_symlink("/dev/full", scenario.folder / "log.00");
    scenario.run(diag::main, {"-i", "/dev/full", "-b", "log"}, [](User& user) {
        user.choose("Device Diagnostics");
        user.see("Error in creating file");
        user.press(' ');
        choose_each(user, {"Hard Disk I/O Test", "Quick Test"});
        user.see("Error in creating file");
    });
}

}  // namespace diag_tests
