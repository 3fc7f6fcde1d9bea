/*
 * Runs the whole program against simulated controllers and checks the printed report and the
 * clearing of a configuration. The report tests go through a helper that enters Tools, lets the
 * test alter the machine, prints, and returns the file for comparison. The clearing tests look
 * behind the menus, at the stored configuration and at the disk blocks that were written. Where a
 * clear must write depends on the layout the array was made in, so several tests pair spans and
 * disk sizes that bring the two close together.
 */
#include "sim/devices/disk.h"
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

const std::string kArray = disks(3) + drive("disks = ['0:0', '0:1', '0:2']");

// The "first" story runs with the Tools menu already open and before the print, so what it changes
// shows up in the report. The file is read only after the program has ended.
std::string printed(
    Scenario& scenario, const platform::Arguments& arguments = {}, const Story& first = [](User&) {}) {
    scenario.run(config::main, arguments, [&](User& user) {
        user.choose("Tools");
        first(user);
        print(user, "report.txt");
        // The message comes after the file is saved; waiting for it keeps the run from ending too
        // early.
        user.see("Saved configuration print file. Press any key to continue.");
    });
    return scenario.read_file("report.txt");
}

TEST(Print, TheWholeReportWithTheStatesThatAKillLeft) {
    // The parts are chosen so that one report shows many states: a RAID 5 drive that loses a disk,
    // a single disk as RAID 7, a ready disk, a standby and a tape.
    Scenario scenario{controller("pci-memory") + kArray + disk("1:0", 20) +
                      disk("1:1", 16, "state = 'standby'") + disk("1:2", 8) +
                      drive("raid = 7\ndisks = ['1:2']") + disk("1:12", 8, "type = 'tape'")};
    // The whole text is compared, with CRLF line ends. Killing 0:1 makes drive 0 critical and the
    // disk dead, yet pack 0 still lists it. The drive has 48 MB in three disks and 32 MB of
    // effective size, one disk's worth going to parity.
    EXPECT_EQ(printed(scenario, {}, [](User& user) { kill(user, 0, 1); }),
              with_crlf(R"(
     **********************************************************************
     *        TARLO Disk Array Controller - Configuration Utility         *
     *                            Version 4.78-08                         *
     **********************************************************************

     CONFIGURATION INFORMATION OF :
     ==============================

     2 Channel - 15 Target  QEL470PH   #1    Firmware version  4.06-0-35

     Auto Rebuild Management         : Enabled
     Storage Works Fault Management  : Disabled
     Rebuild/Add Capacity Rate       : 50
     Stripe Size                     : 64K
     Cache Segment Size              : 8K

     SCSI Transfer Parameters
     ------------------------

     Data Transfer Rate for channel 0: 10 MHz
     Data Bus Width for channel 0    : 16 Bit
     Command Tags for channel 0      : Enabled

     Data Transfer Rate for channel 1: 10 MHz
     Data Bus Width for channel 1    : 16 Bit
     Command Tags for channel 1      : Enabled

     Startup Parameters
     ------------------
     Spin Up Option                  : Automatic
     Number of devices per spin up   : 2
     Length of delay                 : 6 seconds
     Sequence delay                  : 6 seconds

     PHYSICAL PACK INFORMATION :
     ===========================

     Number of Packs = 2
)"
                        "\n     Pack  0 : [0:0]  [0:1]  [0:2] \n     Pack  1 : [1:2] "
                        R"(

     SYSTEM DRIVE INFORMATION :
     ==========================

     Number of System Drives = 2

     Sys Drv# Phy. Size Raid Level Eff. Size  Write Policy State
     ======== ========= ========== =========  ============ =====
       0      48 MB       5           32 MB   Write Thru   Critical
       1       8 MB       7            8 MB   Write Thru   Online

     Device Information
     ------------------
     Chnl/Targ Vendor   Model            Version Size       State
     --------- ------   -----            ------- ----       -----
        0-0    SIM      SIM DISK         1.0        16 MB  Online
        0-1    SIM      SIM DISK         1.0        16 MB  Dead
        0-2    SIM      SIM DISK         1.0        16 MB  Online
        1-0    SIM      SIM DISK         1.0        20 MB  Ready
        1-1    SIM      SIM DISK         1.0        16 MB  Standby
        1-2    SIM      SIM DISK         1.0         8 MB  Online
        1-12    SIM      SIM TAPE         1.0      -----    Dead)"));
}

// Each row needs only a piece of the report, picked where two sections or lines meet, so that it
// also proves what is absent. On eisa "Sequence delay" directly follows the spin up count, without
// the "Length of delay" seen above. Where the parameters cannot be read, the physical packs
// directly follow the heading.
TEST(Print, FollowsTheBoardItsFirmwareAndTheBlockSize) {
    const std::string no_params = "[[controller.fault]]\nopcode = 0x3D\nstatus = 0x104\n";
    const struct {
        std::string machine, text;
        platform::Arguments arguments;
    } cases[] = {
        {controller("eisa"), "spin up   : 2\n     Sequence delay "},
        {controller("eisa"), "Stripe Size                     : 8K\n"},
        {controller("eisa") + no_params,
         "3 Channel -  7 Target  QEL470  in Slot 1  Firmware version 2.42\n\n\n     PHYSICAL"},
        {controller("pci-io", "device_id = 1\nfirmware = '2.05'"),
         " #1    Firmware version 2.05\n\n\n     Auto"},
        {controller("mca") + disk("1:0", 16, "block_size = 1024"),
         "1-0    SIM      SIM DISK         1.0        33 MB",
         {"-b", "1024"}},
    };
    for (const auto& test : cases) {
        Scenario scenario{test.machine};
        const std::string report = printed(scenario, test.arguments);
        EXPECT_NE(report.find(with_crlf(test.text)), std::string::npos) << test.text << report;
    }
}

// The second and fourth rows differ only in the factor, 0 against 1. Both print a stripe of 64K,
// but the segment is 0K with the factor 0 and 4K with 1. On eisa the bytes of the first row give a
// segment of 8K, so there the zero does not reach it.
TEST(Print, TakesAStripeFactorOfZeroAsOneForTheStripeAlone) {
    constexpr int kStripeFactor = 6, kSegmentMult = 10, kStripeMult = 11;
    const struct {
        std::string board;
        u8 factor, segment_mult, stripe_mult;
        const char* sizes;
    } cases[] = {
        {"pci-memory", 0, 4, 0,
         "Stripe Size                     : 8K\n     Cache Segment Size              : 0K"},
        {"pci-memory", 0, 8, 128,
         "Size                     : 64K\n     Cache Segment Size              : 0K"},
        {"pci-memory", 2, 2, 16,
         "Size                     : 16K\n     Cache Segment Size              : 16K"},
        {"pci-memory", 1, 8, 128,
         "Size                     : 64K\n     Cache Segment Size              : 4K"},
        {"eisa", 0, 4, 0, "Size                     : 8K\n     Cache Segment Size              : 8K"},
    };
    for (const auto& c : cases) {
        Scenario scenario{controller(c.board)};
        const std::string report = printed(scenario, {}, [&](User& user) {
            // The bytes are changed in the controller after the load, so the load cannot correct
            // them first. They reach the report because printing reads the block again.
            sim::Bytes& params = user.controller().parameters;
            params[kStripeFactor] = c.factor;
            params[kSegmentMult] = c.segment_mult;
            params[kStripeMult] = c.stripe_mult;
        });
        EXPECT_NE(report.find(with_crlf(c.sizes)), std::string::npos) << c.sizes << report;
    }
}

TEST(Clear, WipesOneWholeBlockOfEachConfiguredDiskInTheNewerFormOnly) {
    for (const auto& [attach, block_size] :
         {std::pair{"pci-memory", 512u}, {"bridge", 4096u}, {"eisa", 512u}}) {
        const std::string size = "block_size = " + std::to_string(block_size);
        // Comparing with a std::string compares the characters; two plain pointers would compare
        // addresses.
        const bool wipes = attach != std::string{"eisa"};
        // Disk 0:1 is dead but belongs to the array, so it is wiped too. Disk 1:0 belongs to none
        // and must stay untouched, though its entry is reset like the others.
        Scenario{controller(attach) + disk("0:0", 16, size) + disk("0:1", 16, size + "\nstate = 'dead'") +
                 disk("1:0", 16, size) + drive("raid = 1\ndisks = ['0:0', '0:1']")}
            .run(config::main, {"-b", std::to_string(block_size)}, [&](User& user) {
                user.choose("Tools");
                clear(user);
                acknowledge(user, "Configuration cleared. Press any key to continue.");
                for (const char* const leftover : {"ONL", "DED", "A-0"}) user.see_no(leftover);

                const sim::Configuration held = user.controller().stored_configuration();
                EXPECT_EQ(held.drive_count(), 0u);
                for (const sim::Address at : {sim::Address{0, 0}, {0, 1}, {1, 0}}) {
                    EXPECT_EQ(held.device(at), sim::DeviceEntry{});
                    // Three blocks are read and only the middle one may hold 0x55. The zeros on
                    // either side show that the write began at the right block and was exactly one
                    // block long, for 512 as for 4096 bytes.
                    sim::Bytes found(3 * block_size), expected = found;
                    if (wipes && at.channel == 0) std::fill_n(&expected[block_size], block_size, 0x55);
                    dynamic_cast<sim::Disk&>(*user.controller().device(at))
                        .contents.read(17 * kMb - 129, found);
                    EXPECT_EQ(found, expected);
                }
            });
    }
}

// Disks with room behind 16 MB for the old layout's reserve, not for the new one's. In the old layout a
// span may end 16 blocks short of the disk's end, so the new layout's first reserved block holds data.
TEST(Clear, WritesTheReserveOfTheLayoutTheArrayWasMadeIn) {
    // With 2048 blocks to the megabyte the disk has 32835 blocks and the old reserve starts at
    // 32819, which is 51 blocks behind the 16 MB of data.
    constexpr u32 kDiskBlocks = 16 * kMb + 67, kOldReserveStart = kDiskBlocks - 16;
    const std::vector<sim::Address> kPack{{0, 0}, {0, 1}, {0, 2}};
    std::string machine = controller("pci-memory");
    for (const sim::Address at : kPack)
        machine += disk_of_blocks(platform::format("%d:%d", at.channel, at.target), kDiskBlocks);
    const std::vector<std::pair<sim::Address, u32>> kOldReserves{
        {kPack[0], kOldReserveStart}, {kPack[1], kOldReserveStart}, {kPack[2], kOldReserveStart}};
    // Every clear leaves nothing to clear again, so this brings the array back in between. It also
    // checks that the disks are online with their full 16 MB, which a size worked out for the
    // wrong layout would miss.
    const auto restore_online = [&](User& user) {
        restore(user, "file");
        acknowledge(user, "Configuration restored successfully.");
        const sim::Configuration held = user.controller().stored_configuration();
        EXPECT_EQ(held.drive_state(0), sim::DriveState::online);
        for (const sim::Address at : kPack)
            EXPECT_EQ(held.device(at), (sim::DeviceEntry{true, sim::kOnline, 16 * kMb}));
    };

    Scenario scenario{machine};
    // The option -c makes the array in the old layout. The restore at the end of this run matters
    // for the next one, which has to find that array in the controller.
    scenario.run(config::main, {"-c"}, [&](User& user) {
        make_raid5(user, kPack);
        user.choose("Tools");
        back_up(user, "file");
        acknowledge(user, "Configuration saved to file.");
        EXPECT_EQ(cleared_blocks(user), kOldReserves);
        restore_online(user);
    });
    scenario.run(config::main, [&](User& user) {  // which sees the old layout in what the controller holds
        user.choose("Tools");
        EXPECT_EQ(cleared_blocks(user), kOldReserves);
        restore_online(user);
        // Just before this restore the controller held no array, so the layout could come only
        // from the file's contents or from what was already known.
        EXPECT_EQ(cleared_blocks(user), kOldReserves);  // in the layout that the restore found
        restore_online(user);
    });
}

// Spans that reach into the reserve of either layout, on disks that cannot serve them.
TEST(Clear, NeverWritesInsideASpan) {
    // Disk 0:1 has 32776 blocks. A span of 32768 leaves only 8 behind it, fewer than the 16 of the
    // old reserve, and a span of 32828 runs past the end of the disk. In neither case is there a
    // place for the write, so that disk must get none.
    for (const u32 span_blocks : {16 * kMb, 16 * kMb + 60}) {  // in the new layout's chunks, and not
        SCOPED_TRACE(span_blocks);
        Scenario scenario{
            controller("pci-memory") + disk_of_blocks("0:0", 16 * kMb + 67) +
            disk_of_blocks("0:1", 16 * kMb + 8) +
            drive(platform::format("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = %u", span_blocks))};
        scenario.run(config::main, [](User& user) {
            user.choose("Tools");
            const auto written = cleared_blocks(user);
            EXPECT_TRUE(std::ranges::none_of(written, [](const auto& write) {
                return write.first == sim::Address{0, 1};
            }));
        });
    }
}

TEST(Clear, ARefusedSaveLeavesTheArrayAndIsNoSuccess) {
    Scenario{controller("eisa") + kArray}.run(config::main, [](User& user) {
        user.choose("Tools");
        // Set just before the clear, so that it is the saving of the emptied configuration that
        // fails.
        refuse(user, CMD_WRITECONFIG, 1);
        clear(user);
        acknowledge(user, "Error occured in writing the configuration");
        user.see_no("Configuration cleared");
        // Both sides must be as before: the program still shows the disk in its pack, and the
        // controller still holds the drive online. An emptied display over a stored array would
        // mislead whoever works on from here.
        user.see("A-2");
        EXPECT_EQ(user.controller().stored_configuration().drive_state(0), sim::DriveState::online);
    });
}

}  // namespace
