/*
 * Tests saving the controller's configuration to a file and restoring it: the exact bytes, the
 * refusal of damaged files, failing commands, and the two layouts of disk space. Most tests run
 * the program in a `Scenario`, whose callback plays the user and looks into the simulated
 * controller. `backup_of` makes the files for many of the restore tests, which then alter them
 * with `changed` or `mutated`. A scenario keeps its files and the controller's memory between
 * runs, so a second run stands for a restart.
 */
#include <filesystem>
#include <random>

#include "config/model/copies.h"
#include "config/model/params.h"
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

const std::string kDisks = disks(2) + disk("1:3");
// Both drives lie on the same three disks. The first takes 8192 blocks (4 MB) of each, and the
// second the 12 MB left of 16, so the tests can check extents that meet without overlapping.
const std::string kDrives = drive("disks = ['0:0', '1:3', '0:1']\nblocks_per_disk = 8192") +
                            drive("raid = 0\ndisks = ['0:0', '1:3', '0:1']");
// With this fault the controller gives out no parameters, and a backup ends after the
// configuration and its signature.
const std::string kNoParams = "[[controller.fault]]\nopcode = 0x3D\nstatus = 0x104\n";

constexpr const char* kSaved = "Configuration saved to file. Press any key to continue.";
constexpr const char* kRestored = "Configuration restored successfully. Press any key to continue";
constexpr const char* kCorrupted = "Corrupted configuration file.";
// The two sizes are those of the configuration alone. A signature of 4 bytes follows, then perhaps
// 64 bytes of parameters with a signature of their own: 3784 + 4 + 64 + 4 = 3856. The last two
// constants are offsets into the parameters.
constexpr std::size_t kOlderSize = 3784, kNewerSize = 14404, kStripeFactor = 6, kRebuildRate = 8;

std::string text_of(const sim::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Of a controller with kDrives, and a rebuild rate that no fresh one has.
std::string backup_of(const std::string& attach, const std::string& keys = "") {
    Scenario scenario{controller(attach, keys) + kDisks + kDrives};
    scenario.run(config::main, [](User& user) {
        user.controller().parameters[kRebuildRate] = 17;
        user.choose("Tools");
        back_up(user, "file");
        user.see(kSaved);
    });
    return scenario.read_file("file");
}

// Works on a copy, so one good file can serve many cases, and calls can be nested for two changes
// at once.
std::string changed(std::string file, std::size_t offset, u32 value, unsigned width = 1) {
    sim::put_le({reinterpret_cast<u8*>(file.data()), file.size()}, offset, width, value);
    return file;
}

// The image in a file of the newer form has the older form's drives, 32 of them, and 80 of its entries.
sim::Bytes newer_image_of(sim::ControllerDescription board) {
    board.generation = sim::Generation::older;
    const sim::Configuration older = sim::factory_configuration(board);
    // The older form has 4 bytes and eight drives of 420 in front of its entries, which makes
    // 3364. Room for 32 drives moves the entries to 4 + 32 * 420 = 13444, and 80 of them at 12
    // bytes end at 14404. What lies between is zero.
    sim::Bytes image(older.bytes.begin(), older.bytes.begin() + 3364);
    image.resize(kNewerSize);
    for (const sim::DeviceDescription& disk : board.devices)
        std::ranges::copy(older.device_record(disk.at),
                          &image[13444 + 12 * (16 * disk.at.channel + disk.at.target)]);
    return image;
}

// Picks out the commands that change something, in the order in which they were sent. Reads are
// left out, so a test can compare the whole sequence or ask for an empty one.
std::vector<u8> writes(User& user) {
    std::vector<u8> opcodes;
    for (const auto& command : user.commands())
        for (const u8 opcode :
             {CMD_WRITELABEL, CMD_FLUSH, CMD_WRITECONFIG, CMD_WRITECONFIG2, CMD_WRITEPARAMS})
            if (command.opcode() == opcode) opcodes.push_back(opcode);
    return opcodes;
}

TEST(Backup, IsByteExactInAllFourLengthsAndComesBackAfterAClear) {
    // Each form of file with and without parameters: 68 bytes make the difference in both.
    const struct {
        const char* attach;
        std::string fault;
        std::size_t length;
    } cases[] = {{"pci-memory", "", 14476},
                 {"pci-memory", kNoParams, 14408},
                 {"eisa", "", 3856},
                 {"eisa", kNoParams, 3788}};
    for (const auto& test : cases) {
        Scenario scenario{"pc.drive_a = 'floppy'\n" + controller(test.attach) + kDisks + kDrives +
                          test.fault};
        // Longer than any of the backups, so a file that was overwritten but not cut to its new
        // length would fail the comparison.
        scenario.write_file("floppy/raid.cfg", std::string(20000, 'x'));
        scenario.run(config::main, [&](User& user) {
            sim::Controller& board = user.controller();
            // The length tells the form: even the shorter of the newer files is above 14404 bytes,
            // and the older ones are far below.
            const bool newer = test.length > kNewerSize, has_params = test.fault.empty();
            // Copies, because the clear and the restore below change the board.
            const sim::Bytes configuration = board.configuration.bytes, params = board.parameters;
            // Both forms use the same four bytes, in opposite order.
            const std::string signature = newer ? "\x55\xAA\xCC\x33" : "\x33\xCC\xAA\x55";
            const std::string expected = text_of(newer ? newer_image_of(board.description) : configuration) +
                                         signature + (has_params ? text_of(params) + signature : "");
            ASSERT_EQ(expected.size(), test.length);

            user.choose("Tools");
            back_up(user, "a:raid.cfg");
            acknowledge(user, kSaved);
            EXPECT_TRUE(scenario.read_file("floppy/raid.cfg") == expected);

            clear(user);
            acknowledge(user, "Configuration cleared.");
            // A value that the file does not hold. The restore must bring back the old one if the
            // file has parameters, and leave this one alone if it has none.
            board.parameters[kRebuildRate] = 1;
            // The backup went to `a:raid.cfg`; the capital letter and the backslash must lead to
            // the same file.
            restore(user, "A:\\raid.cfg");
            acknowledge(user, kRestored);
            user.see("A-2");
            EXPECT_EQ(board.stored_configuration().bytes, configuration);
            EXPECT_EQ(board.parameters == params, has_params);
        });
    }
}

TEST(Backup, HoldsWhatTheControllerDoesAfterAKill) {
    Scenario scenario{controller("eisa") + kDisks + kDrives};
    scenario.run(config::main, [&](User& user) {
        user.choose("Tools");
        // Changes the configuration after the program has read it at its start. A backup of that
        // earlier state would differ from what the controller holds now.
        kill(user, 1, 3);
        back_up(user, "file");
        // Only the beginning is compared, as the signature and the parameters follow.
        EXPECT_TRUE(scenario.read_file("file").starts_with(text_of(user.controller().configuration.bytes)));
    });
}

TEST(Backup, AFailureSparesTheOldFileAndIsTold) {
    const struct {
        std::string machine, name, complaint;
        bool fatal;
    } cases[] = {
        {controller("eisa"), "file", "Error in reading the configuration from FLASH.", true},
        {controller("eisa", "configuration_status = 2"), "file",
         "Error in reading the configuration from FLASH."},
        {"pc.heap = 1024\n" + controller("eisa"), "file", "Cannot Allocate enough memory for buffer"},
        {"pc.drive_a = '.'\n" + controller("eisa"), "b:file", "Drive not ready."},
        {controller("eisa"), "no/file", "Error in opening file. Cannot continue with backup."},
        {controller("eisa"), "/dev/full", "Error in writing to file."},
    };
    for (const auto& test : cases) {
        Scenario scenario{test.machine};
        scenario.write_file("file", "the last good backup");
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            // This status halts the program, unlike the one in `kNoParams`, which merely makes the
            // file shorter.
            if (test.fatal) refuse(user, CMD_READPARAMS, 2);
            back_up(user, test.name);
            user.see(test.complaint);
            EXPECT_EQ(user.halted(), test.fatal);
        });
        // Read after the run has ended, so that nothing written late on the way out is missed.
        EXPECT_EQ(scenario.read_file("file"), "the last good backup");
    }
}

TEST(Restore, ConvertsAnOlderFileAndWritesTheLabelFirst) {
    // No drives are defined here, so whatever the controller holds afterwards has come from the
    // file.
    Scenario scenario{controller("bridge") + kDisks};
    scenario.write_file("file", backup_of("eisa"));
    scenario.run(config::main, [](User& user) {
        user.choose("Tools");
        restore(user, "file");
        user.see(kRestored);
        // The order matters: the label goes out and is flushed before the configuration, and the
        // parameters come last. The older file has to go out by the newer form's command.
        EXPECT_EQ(writes(user),
                  (std::vector<u8>{CMD_WRITELABEL, CMD_FLUSH, CMD_WRITECONFIG2, CMD_WRITEPARAMS}));
        const sim::Configuration held = user.controller().stored_configuration();
        // The second drive starts at block 8192, where the first ends, and has the remaining 12 MB
        // of each disk.
        EXPECT_EQ(held.drive(1),
                  (sim::SystemDrive{0, false, true, {{{{0, 0}, {1, 3}, {0, 1}}, 8192, 12 * kMb}}}));
        EXPECT_EQ(held.device({1, 3}), (sim::DeviceEntry{true, sim::kOnline, 16 * kMb}));
        EXPECT_EQ(user.controller().parameters[kRebuildRate], 17);
    });
}

TEST(Restore, ARefusalOrNoChangesNothing) {
    // Offsets into the image. A drive takes 420 bytes and each of its arms 52, so `kDrive1 + kArm
    // + kFirstBlock` is the first block on the second arm of the second drive. `kEntry` steps from
    // the entry of disk 0:0 to that of 0:1, which both drives use.
    constexpr std::size_t kDrive0 = 4, kDrive1 = 4 + 420, kRaid = 1, kArms = 2, kFirstBlock = 12,
                          kBlocks = 16, kArm = 52, kOlderEntries = 3364, kNewerEntries = 13444, kEntry = 12;
    const std::string older = backup_of("eisa"), newer = backup_of("pci-memory");
    // The same kind of board set to eight targets, whose file the board with the default setting
    // must refuse.
    const std::string of_eight_targets = backup_of("pci-memory", "targets = 8");
    // The older board takes no newer file, whole or cut. The others try lengths just off a valid
    // one, a damaged byte in each signature, and one drive more than the form has room for (9 or
    // 33). The rest contradict themselves: a first block of 8191 overlaps the drive before it,
    // which ends at 8192, and 8193 on one arm disagrees with the other arms.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"eisa",
         {newer, newer.substr(0, kNewerSize + 4), changed(older, 0, 9), changed(older, kDrive0 + kArms, 2),
          changed(older, kOlderEntries + kEntry, 0)}},
        {"pci-memory",
         {"",
          older.substr(0, kOlderSize + 3),
          older.substr(0, 3855),
          older + 'x',
          newer.substr(0, 14409),
          changed(older, kOlderSize, 0),
          changed(older, 3855, 0),
          changed(newer, kNewerSize + 3, 0),
          changed(newer, 14472, 0),
          changed(newer, 0, 33),
          changed(newer, kDrive1 + 1, 4),
          changed(newer, kDrive1 + kArm + 8, 2),
          changed(newer, kDrive1 + kFirstBlock, 8191, 4),
          changed(older, kDrive1 + kArm + kFirstBlock, 8193, 4),
          changed(older, kDrive1 + kArm + kBlocks, 16, 4),
          of_eight_targets,
          changed(newer, kDrive0 + kArms, 2),
          changed(changed(newer, kDrive0 + kArms, 2), kDrive0 + kRaid, 3),
          changed(newer, kNewerEntries + kEntry, 0),
          changed(older, kOlderEntries + kEntry, 0)}},
    };
    for (const auto& [attach, files] : cases) {
        // The controller has a drive of its own that is in none of the files, so a restore that
        // got through would show.
        Scenario scenario{controller(attach) + kDisks + drive("raid = 1\ndisks = ['0:0', '0:1']")};
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            // The program's own copies must survive too, or a later save would write parts of a
            // refused file.
            const config::ModelCopy model = config::working;
            const CTRL_PARAMS params = config::ctrl_params;
            // All files go through one run, so the checks at the end cover what any of them left
            // behind.
            for (const std::string& file : files) {
                scenario.write_file("file", file);
                begin_restore(user, "file");
                acknowledge(user, kCorrupted);
            }
            begin_restore(user, "none");
            acknowledge(user, "Error in opening file. Cannot continue with restore.");

            // A sound file, apart from a different stripe size in its parameters, which begin
            // behind the 4 bytes of signature. It gets as far as the question, and the answer NO
            // must then leave everything as it was.
            scenario.write_file("file", changed(older, kOlderSize + 4 + kStripeFactor, 3));
            begin_restore(user, "file");
            acknowledge(user, "Warning!! Changing Stripe size");
            answer(user, kRestoreQuestion, "NO");

            EXPECT_TRUE(writes(user).empty());
            EXPECT_TRUE(std::ranges::equal(bytes_of(config::working.image), bytes_of(model.image)));
            EXPECT_TRUE(config::ctrl_params == params);
        });
    }
}

TEST(Restore, AFailedWriteHaltsAndParametersNeverGoWithoutTheirConfiguration) {
    const std::string file = backup_of("pci-memory");
    // Refuses each of the three writes in turn. The message and the halt must be the same for all.
    for (const CommandCode opcode : {CMD_WRITELABEL, CMD_WRITECONFIG2, CMD_WRITEPARAMS}) {
        Scenario scenario{controller("pci-memory") + kDisks};
        scenario.write_file("file", file);
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            refuse(user, opcode, 0x0F00);
            restore(user, "file");
            user.see("Writing configuration to FLASH failed. Restore configuration failed.");
            EXPECT_TRUE(user.halted());
            // The parameters are held back in one case alone, when the configuration was refused.
            // After a refused label they are still sent, although the restore counts as failed.
            EXPECT_EQ(user.commands(CMD_WRITEPARAMS).empty(), opcode == CMD_WRITECONFIG2);
        });
    }
}

TEST(Restore, ADiskThatCannotServeComesBackDead) {
    const std::string file = backup_of("pci-memory");
    // The last is a little short of holding its spans and even the old layout's reserve behind them.
    for (const std::string& stand_in :
         {std::string{}, disk("1:3", 8), disk("1:3", 64, "type = 'tape'"),
          disk("1:3", 64, "block_size = 1024"), disk_of_blocks("1:3", 16 * kMb + 15)}) {
        // The first two disks are as they were, and something else takes the place of 1:3:
        // nothing, a disk of 8 MB, a tape, a disk with other blocks, or one that is slightly too
        // short.
        Scenario scenario{controller("pci-memory") + disks(2) + stand_in};
        scenario.write_file("file", file);
        scenario.run(config::main, [](User& user) {
            user.choose("Tools");
            restore_past_warning(
                user, "file",
                "1 drive(s) of this configuration are missing or too small, the first at Channel 1, Target 3. They will be restored as DEAD.");
            acknowledge(user, kRestored);
            user.see("DED");
            // Critical, not offline: the first drive can do without one disk.
            EXPECT_EQ(user.controller().stored_configuration().drive_state(0), sim::DriveState::critical);
        });
    }
}

// Disks with room behind 16 MB for the old layout's reserve, not for the new one's. The layout is stored
// nowhere, so a restore must see it in the file as the next start would.
TEST(Restore, ABackupComesBackInTheLayoutItWasMadeIn) {
    // All three disks belong to the array, so each must come back with 16 MB. In the new layout
    // there would be no room for that.
    const std::vector<sim::Address> kPack{{0, 0}, {0, 1}, {0, 2}};
    const auto machine = [](const char* attach, u32 last_disk_blocks) {
        return controller(attach) + disk_of_blocks("0:0", 16 * kMb + 67) +
               disk_of_blocks("0:1", 16 * kMb + 67) + disk_of_blocks("0:2", last_disk_blocks);
    };
    // Looks at what the controller has stored, not at the screen. The index after the comparison
    // names the disk that failed it.
    const auto restored = [&](User& user, sim::DriveState drive, std::vector<u8> disks) {
        const sim::Configuration held = user.controller().stored_configuration();
        EXPECT_EQ(held.drive_state(0), drive);
        for (std::size_t k = 0; k < kPack.size(); ++k)
            EXPECT_EQ(held.device(kPack[k]), (sim::DeviceEntry{true, disks[k], 16 * kMb})) << k;
    };
    const std::vector<u8> kAllOnline(3, sim::kOnline);
    for (const char* const attach : {"eisa", "pci-memory"}) {  // the older and the newer form of file
        SCOPED_TRACE(attach);
        Scenario scenario{machine(attach, 16 * kMb + 67)};
        // Only this run has the option `-c`. The later runs get no such hint and must still arrive
        // at 16 MB on each disk.
        scenario.run(config::main, {"-c"}, [&](User& user) {
            make_raid5(user, kPack);
            user.choose("Tools");
            back_up(user, "file");
            acknowledge(user, kSaved);
            clear(user);
            acknowledge(user, "Configuration cleared.");
            restore(user, "file");
            acknowledge(user, kRestored);
            restored(user, sim::DriveState::online, kAllOnline);
        });
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            restore(user, "file");  // over the configuration that the controller holds
            acknowledge(user, kRestored);
            // With the controller cleared, the file is the one place left that can tell the
            // layout.
            clear(user);
            acknowledge(user, "Configuration cleared.");
            restore(user, "file");
            acknowledge(user, kRestored);
            restored(user, sim::DriveState::online, kAllOnline);

            // Taking the disk out and back in makes the program judge its size again. By the new
            // layout's reserve it would be too small.
            kill(user, 0, 1);
            make_online(user, 0, 1);  // judged in the restored layout too
            user.see_no("Failed to start the device.");
            restored(user, sim::DriveState::online, kAllOnline);
        });
        // The last disk now has 15 blocks behind its 16 MB instead of 67, too few for even the old
        // reserve. It must come back dead while the other two keep their 16 MB.
        scenario.machine = machine(attach, 16 * kMb + 15);
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            clear(user);
            acknowledge(user, "Configuration cleared.");
            restore_past_warning(
                user, "file",
                "1 drive(s) of this configuration are missing or too small, the first at Channel 0, Target 2.");
            acknowledge(user, kRestored);
            restored(user, sim::DriveState::critical, {sim::kOnline, sim::kOnline, sim::kDead});
        });
    }
}

// What Print Configuration says of the disk's size, in MB.
int printed_mb(Scenario& scenario, User& user, int channel, int target) {
    print(user, "report.txt");
    acknowledge(user, "Saved configuration print file.");
    // The size stands in the eight characters before the first " MB" behind the disk's address. If
    // the address is not there, the second search starts at `npos` and fails as well, and -1
    // matches no expected size.
    const std::string report = scenario.read_file("report.txt");
    const std::size_t line = report.find(platform::format("\n     %4d-%-4d", channel, target));
    const std::size_t end = report.find(" MB", line);
    return line == std::string::npos || end == std::string::npos ? -1 : std::stoi(report.substr(end - 8, 8));
}

// An entry may record less than the disk's spans take, as in a configuration that the controller came with.
// The layout is judged by what the spans take, as Make Online and the restore judge the disk.
TEST(Layout, IsJudgedByWhatTheSpansTakeWhereAnEntryRecordsLess) {
    const std::vector<sim::Address> kPack{{0, 0}, {0, 1}, {0, 2}};
    // 32768 blocks are 16 MB on each disk, but the entries say 15 MB. The callback asserts this
    // first, since the test would prove nothing if they agreed.
    Scenario scenario{controller("pci-memory") + disk_of_blocks("0:0", 16 * kMb + 67) +
                      disk_of_blocks("0:1", 16 * kMb + 67) + disk_of_blocks("0:2", 16 * kMb + 67) +
                      drive("disks = ['0:0', '0:1', '0:2']\nblocks_per_disk = 32768")};
    const auto held_online = [&](User& user) {
        const sim::Configuration held = user.controller().stored_configuration();
        EXPECT_EQ(held.drive_state(0), sim::DriveState::online);
        for (const sim::Address at : kPack) EXPECT_EQ(held.device(at).state, sim::kOnline);
    };
    scenario.run(config::main, [&](User& user) {
        for (const sim::Address at : kPack)
            ASSERT_EQ(user.controller().stored_configuration().device(at).blocks, 15 * kMb);
        user.choose("Tools");
        EXPECT_EQ(printed_mb(scenario, user, 0, 1), 16);  // the old layout's size
        kill(user, 0, 1);
        // Judged by the entry's 15 MB, the program would take the disks to be in the new layout,
        // and then find this one too small for its 16 MB span.
        make_online(user, 0, 1);
        user.see_no("Failed to start the device.");
        held_online(user);
        back_up(user, "file");
        acknowledge(user, kSaved);
        restore(user, "file");  // onto the disks that it came from
        user.see_no("will be restored as DEAD");
        acknowledge(user, kRestored);
        held_online(user);
    });
    // A fresh start judges the layout anew and must not declare a disk dead.
    scenario.run(config::main, [&](User& user) {
        user.see_no("DED");
        held_online(user);
    });
}

// A disk that is too small for its spans even in the old layout comes back dead in either, so it leaves
// the array in the layout that it was made in.
TEST(Layout, ADiskTooSmallForItsSpansChoosesNoLayout) {
    const std::string kDrive = drive("disks = ['0:0', '0:1', '0:2']");  // 15 MB on each, in the new layout
    const auto machine = [&](u32 last_disk_blocks) {
        return controller("pci-memory") + disk_of_blocks("0:0", 16 * kMb + 67) +
               disk_of_blocks("0:1", 16 * kMb + 67) + disk_of_blocks("0:2", last_disk_blocks) + kDrive;
    };
    Scenario scenario{machine(16 * kMb + 67)};
    scenario.run(config::main, [&](User& user) {
        user.choose("Tools");
        back_up(user, "file");
        acknowledge(user, kSaved);
    });
    // The last disk now holds 15 MB and 15 blocks, too little behind its span for either layout's
    // reserve. The other two are unchanged and have room for both.
    scenario.machine = machine(15 * kMb + 15);
    scenario.run(config::main, [&](User& user) {
        user.choose("Tools");
        EXPECT_EQ(printed_mb(scenario, user, 0, 0), 15);
        restore_past_warning(
            user, "file",
            "1 drive(s) of this configuration are missing or too small, the first at Channel 0, Target 2.");
        acknowledge(user, kRestored);
        // The same as before the restore. Had the dead disk decided for the old layout, this would
        // be 16, as in the test above.
        EXPECT_EQ(printed_mb(scenario, user, 0, 0), 15);
        user.press(kEsc);
        toggle_write_policy(user);
        user.press(' ');
        const sim::Configuration held = user.controller().stored_configuration();
        EXPECT_EQ(held.drive_state(0), sim::DriveState::critical);
        EXPECT_EQ(held.device({0, 2}).state, sim::kDead);
        // The living disks keep 15 MB in their stored entries too, not just in the report.
        for (const sim::Address at : {sim::Address{0, 0}, {0, 1}})
            EXPECT_EQ(held.device(at), (sim::DeviceEntry{true, sim::kOnline, 15 * kMb}));
    });
    // The next start sees the dead disk in the stored configuration and must come to the same
    // layout.
    scenario.run(config::main, [&](User& user) {
        user.choose("Tools");
        EXPECT_EQ(printed_mb(scenario, user, 0, 1), 15);
    });
}

// Mostly in the bytes that are in use, or few would be noticed.
std::string mutated(std::string file, u32 seed) {
    std::mt19937 random{seed};
    std::vector<std::size_t> in_use;
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i] != 0) in_use.push_back(i);
    // One to three changes. Half of them, on average, fall into the first half of the bytes in
    // use, and each may land up to two bytes further on, so that zeros beside them are hit as
    // well.
    for (unsigned edits = 1 + random() % 3; edits > 0; --edits) {
        const std::size_t at =
            (in_use[random() % (in_use.size() / (1 + random() % 2))] + random() % 3) % file.size();
        // Half of the new values are 0 to 8, which can pass for a count or a RAID level and so get
        // deeper into the checks than a random byte would.
        file[at] = static_cast<char>(random() % 2 ? random() % 9 : random());
    }
    // One file in ten also gets a random length, from empty to 99 bytes too long, with zeros at
    // the end.
    if (random() % 10 == 0) file.resize(random() % (file.size() + 100));
    return file;
}

// Judged by the simulator's own reading, which in the older form has the extents of the first arm only.
void expect_sound(const sim::Controller& board) {
    const sim::Configuration held = board.stored_configuration();
    const bool older = board.description.generation == sim::Generation::older;
    // The extents seen so far on each disk, over all drives.
    std::map<sim::Address, std::vector<std::pair<u64, u64>>> taken;
    for (unsigned n = 0; n < held.drive_count(); ++n) {
        for (const sim::Span& span : held.drive(n).spans) {
            const u64 first = span.first_block, end = first + span.blocks;
            for (const sim::Address at : span.disks) {
                // These two have to be assertions: the size check below follows the pointer for a
                // living disk. A dead one may be absent or too small.
                ASSERT_TRUE(board.has_position(at));
                const bool alive = held.device(at).state != sim::kDead;
                ASSERT_TRUE(!alive || board.device(at));
                if (older && at != span.disks[0]) continue;
                // Ends are exclusive, so extents may meet: 0 to 8192 and 8192 to 32768 pass.
                for (const auto& [from, to] : taken[at]) EXPECT_TRUE(end <= from || to <= first);
                taken[at].emplace_back(first, end);
                EXPECT_TRUE(!alive || end <= board.device(at)->description.blocks);
            }
        }
    }
}

TEST(Restore, AMutatedFileIsRefusedOrGivesASoundConfiguration) {
    constexpr u32 kSeeds = 100;
    // Older onto older, older converted to newer, and newer onto newer. The fourth pairing is
    // missing because an older board refuses each newer file.
    for (const auto& [from, onto] : {std::pair{"eisa", "eisa"}, {"eisa", "pci-io"}, {"pci-io", "pci-io"}}) {
        const std::string file = backup_of(from);
        Scenario scenario{controller(onto) + kDisks};
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            u32 refused = 0;
            for (u32 seed = 1; seed <= kSeeds; ++seed) {
                SCOPED_TRACE(platform::format("%s onto %s, seed %u", from, onto, seed));
                // Taken anew for each file, since an earlier one may have been restored in the
                // meantime.
                const auto before = user.controller().nvram.sections;
                scenario.write_file("f", mutated(file, seed));
                begin_restore(user, "f");
                if (user.shows(kCorrupted)) {
                    ++refused;
                    EXPECT_TRUE(user.controller().nvram.sections == before);
                } else {
                    while (user.shows("Warning")) user.press(' ');
                    // By now the loop has pressed a key for each warning, as a mutated file may
                    // draw several, about the stripe size or missing disks.
                    answer(user, kRestoreQuestion, "YES");
                    user.see(kRestored);
                    expect_sound(user.controller());
                }
                user.press(' ');
            }
            // From 21 to 79 refusals in 100. Outside that range the mutations would be too coarse
            // or too mild, and one of the two branches would hardly be tested.
            EXPECT_TRUE(refused > kSeeds / 5 && refused < kSeeds * 4 / 5) << refused;
        });
    }
}

}  // namespace
