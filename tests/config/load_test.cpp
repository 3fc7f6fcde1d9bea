// Loading a controller: its configuration, however it reads, and its devices.
#include <sys/inotify.h>
#include <unistd.h>

#include <random>

#include "config/model/devices.h"
#include "config/model/sizes.h"
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

// Appended to a controller description, this gives the controller a stored array before the
// program first starts.
const std::string kArray = disks(3) + drive("disks = ['0:0', '0:1', '0:2']");

void open_pack_menu(User& user) {
    user.choose("View/Update");
    user.choose("Define Pack");
}

// Status 0x105 still loads the array, so its third disk shows as A-2. Status 2 is taken as no
// configuration and leaves the disks ready. Status 0x200 stops the program unless -o turns it into
// an empty configuration too.
TEST(Load, ReadStatuses) {
    const struct {
        const char* status;
        platform::Arguments arguments;
        const char* shown;
    } cases[] = {
        {"0x105", {}, "A-2"},
        {"2", {}, "RDY"},
        {"0x200", {"-o"}, "RDY"},
        {"0x200", {}, "Invalid status from adapter on Read FLASH configuration"},
    };
    for (const auto& c : cases) {
        Scenario{controller("pci-memory", "configuration_status = " + std::string{c.status}) + kArray}.run(
            config::main, c.arguments, [&](User& user) {
                // After the fatal message there is no menu to open, so the keys are sent only
                // while the program runs.
                if (!user.halted()) open_pack_menu(user);
                user.see(c.shown);
            });
    }
}

// Each row spoils one byte of an otherwise valid stored configuration. Offsets written as 4 + n
// lie in the first drive's entry, which follows a head of four bytes. A row without a message of
// its own expects the general read error.
TEST(Load, AnInvalidConfigurationIsFatalOrEmptyUnderOverride) {
    constexpr const char* kUnreadable = "FATAL ERROR. Error reading configuration.";
    const struct {
        const char* attach;
        std::size_t offset;
        u8 value;
        const char* message = kUnreadable;
    } cases[] = {
        {"pci-memory", 0, 33},           // drives
        {"pci-memory", 4 + 5, 9},        // arms
        {"pci-memory", 4 + 6, 0},        // spans
        {"pci-memory", 4 + 6, 2},        // a span that names one disk three times
        {"pci-memory", 4 + 16, 0x20},    // channel
        {"pci-memory", 2308 + 2, 0x77},  // device state
        {"pci-memory", 4 + 4, 4, "FATAL ERROR. Invalid RAID level in configuration table."},
        {"eisa", 0, 9},
        {"eisa", 4 + 4 + 52, 5},  // spans of the second arm
        {"eisa", 4 + 8 + 1, 7},   // target
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        Scenario scenario{controller(c.attach) + kArray};
        scenario.before_start = [&](sim::Machine& machine) {
            // The byte is changed in what the controller holds, before the program starts, so it
            // arrives through the normal read with a good status and only the checks on the
            // content can catch it.
            machine.controllers[0].configuration.bytes[c.offset] = c.value;
        };
        scenario.run(config::main, [&](User& user) {
            user.see(c.message);
            EXPECT_EQ(user.exit_status(), 70);
        });
        // With -o the same kind of damage ends in an empty configuration: the pack menu opens and
        // no disk is labelled as a member of pack A.
        scenario.run(config::main, {"-o"}, [](User& user) {
            open_pack_menu(user);
            user.see_no("A-0");
        });
    }
}

// Three starts share one scenario, and the stored configuration lives on between them. The second
// start finds a disk gone, and leaving without saving halts the program. The third must therefore
// meet the same mismatch again; only there is the loss saved and the main menu reached.
TEST(Load, AMissingDiskAbortsTheInstallationUntilItsLossIsSaved) {
    for (const char* const attach : {"eisa", "pci-memory"}) {
        Scenario scenario{controller(attach) + disks(3)};
        scenario.run(config::main, [](User& user) { configure_automatically(user); });
        // Only two disks are attached now, while the controller still holds the array of three
        // from the first run.
        scenario.machine = controller(attach) + disks(2);
        scenario.run(config::main, [](User& user) {
            acknowledge(user, "0             2        ONLINE              DEAD");
            user.press(platform::kF2, 2);  // opens one full grid, not two
            user.press(kEsc, 2);
            user.see("Please REBOOT the System");
            EXPECT_TRUE(user.halted());
        });
        scenario.run(config::main, [](User& user) {
            acknowledge(user, "Installation Aborted");
            user.type("xs");
            user.see("Main Menu");
            // The entry of the lost disk is kept with its size of 16 MB; just its state changes to
            // dead.
            EXPECT_EQ(user.controller().stored_configuration().device({0, 2}),
                      (sim::DeviceEntry{true, sim::kDead, 16 * kMb}));
        });
    }
}

TEST(Load, TellsDevicesApartAndGivesOnlyReadyDisksASize) {
    const std::string machine =
        controller("pci-memory", "device = [") +
        "{ at = '0:0', blocks = 2097280, vendor = 'ACME', revision = '7b' }, { at = '0:1', blocks = 100 },"
        "{ at = '0:2', block_size = 1024 }, { at = '0:3', not_ready_starts = 9 }, { at = '0:4', type = 'tape' },"
        "{ at = '0:5', type = 'cdrom' }, { at = '0:6', type = 'processor' }, { at = '1:0', type = 'printer' }]";
    Scenario{machine}.run(config::main, [](User& user) {
        // Despite its wording this message does not end the load, and the states below are checked
        // after it.
        acknowledge(user, "FATAL ERROR. Unknown device type in Inquiry.");
        const DeviceState states[] = {RDY, RDY, UNF, UNF, TAP, CDR, kNoDevice};
        // The positions 0 to 6 are the devices 0:0 to 0:6. With 2048 blocks to the megabyte, 0:0
        // has 1024 MB and 128 blocks, but its usable size is 2095104 blocks, which is 1023 MB.
        // Disk 0:1 is ready as well, yet its 100 blocks give a size of 0.
        for (int position = 0; position < std::ssize(states); ++position) {
            EXPECT_EQ(config::scan_state[position], states[position]) << position;
            EXPECT_EQ(config::dev_info[position].usable_size, position == 0 ? 2095104u : 0) << position;
        }
        open_pack_menu(user);
        user.choose("Device Information");
        user.pick_device(0, 0);
        for (const char* const line : {"Vendor   : ACME", "Revision : 7b", "Size     : 1023 MB"})
            user.see(line);
    });
}

// The layout is new unless -c asks for the old one or the stored array shows it. In the last row a
// span of 2080 blocks, one megabyte and 32 blocks, is what gives the old layout away.
TEST(Load, RecognisesTheOldDiskLayout) {
    const struct {
        std::string machine;
        platform::Arguments arguments;
        bool new_layout;
    } cases[] = {
        {kArray, {}, true},
        {kArray, {"-c"}, false},
        {disks(2) + drive("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = 2080"), {}, false},
    };
    for (const auto& c : cases) {
        Scenario{controller("eisa") + c.machine}.run(config::main, c.arguments, [&](User& user) {
            EXPECT_EQ(config::new_layout, c.new_layout);
            user.choose("New Configuration");
            // A new configuration is always laid out the new way, but only while it is being made.
            // Leaving it with Esc must bring the former value back, or the array that still exists
            // would be handled in the wrong layout.
            EXPECT_TRUE(config::new_layout);
            user.press(kEsc);
            EXPECT_EQ(config::new_layout, c.new_layout);
        });
    }
}

TEST(SizeTable, CapsADiskAtTheFirstUsableEntry) {
    // The first usable entry wins even if a later one is smaller, unusable numbers are passed
    // over, and 17 cannot enlarge a disk of 16 MB. In the fifth table the second @ is 27
    // characters behind the first, just past the 26 that the entry takes. In the last it is only
    // 20 behind, is swallowed with that entry, and the disk keeps 16 MB.
    const std::pair<const char*, u32> cases[] = {
        {"notes @OTHER DISK       4\r\n@SIM DISK         12\r\n@SIM DISK         10", 12},
        {"@SIM DISK         17\n", 16},
        {"@SIM DISK         -3\n@SIM DISK         none\n@SIM DISK\n@SIM DISK        :     9", 9},
        // An entry reads 26 characters of its line, whatever they are, and the scan goes on behind them.
        {"@OTHER DISK       4 notes  @SIM DISK         12", 12},
        {"@OTHER DISK       4 @SIM DISK         12", 16},
    };
    for (const auto& [table, size_mb] : cases) {
        Scenario scenario{controller("eisa") + disks(1)};
        scenario.write_file("ZODIDEDO.SIZ", table);
        scenario.run(config::main,
                     [&](User&) { EXPECT_EQ(config::dev_info[0].usable_size, size_mb * kMb) << table; });
    }
}

// How often the program opens a file of its folder while `action` runs. The closes keep two opens from
// being told as one.
int opens_of(const char* name, const std::function<void()>& action) {
    const int watch = inotify_init1(IN_NONBLOCK);
    // The watch is on the file itself, which must exist by now, and it has to be set before the
    // action because earlier opens are not reported.
    EXPECT_GE(inotify_add_watch(watch, name, IN_OPEN | IN_CLOSE), 0);
    action();
    int opens = 0;
    // A watch on a single file yields events without a name, so each read returns exactly one
    // structure. Being nonblocking, the read fails once the queue is empty, and that ends the
    // loop.
    for (inotify_event event{}; read(watch, &event, sizeof event) == sizeof event;)
        opens += (event.mask & IN_OPEN) != 0;
    close(watch);
    return opens;
}

TEST(SizeTable, IsReadOnceForTheDisksThatEnteringToolsFinds) {
    // The first inquiry of a disk that fails leaves its position empty until the next start.
    const std::string kMissedAtLoad =
        "[[controller.fault]]\nopcode = 0x04\nnth = 1\nstatus = 0x0F00\n"
        "[[controller.fault]]\nopcode = 0x04\nnth = 2\nstatus = 0x0F00\n";
    // Without faults the load has already sized the disks, so entering Tools opens nothing. With
    // two failed inquiries Tools has disks left to size, and one open must serve them all.
    const std::pair<std::string, int> cases[] = {{"", 0}, {kMissedAtLoad, 1}};
    for (const auto& [faults, opens] : cases) {
        Scenario scenario{controller("pci-memory") + disks(3) + faults};
        scenario.write_file("ZODIDEDO.SIZ", "@SIM DISK         12");
        scenario.run(config::main, [&](User& user) {
            EXPECT_EQ(opens_of("ZODIDEDO.SIZ", [&] { user.choose("Tools"); }), opens);
            for (const int position : {0, 1, 2}) EXPECT_EQ(config::dev_info[position].usable_size, 12 * kMb);
        });
    }
}

TEST(SizeTable, NoMutationMakesADiskLargerOrEmpty) {
    Scenario scenario{controller("eisa") + disks(1)};
    scenario.run(config::main, [&](User&) {
        for (u32 seed = 1; seed <= 500; ++seed) {
            // Each seed starts again from the same table, so damage does not pile up and the seed
            // in the failure message tells which table it was.
            std::mt19937 random{seed};
            std::string table = "@SIM DISK         000012\r\n@SIM DISK         999999";
            // One to four edits each replace up to two characters with up to two others, half of
            // the time from those that mean something to the parser. The table starts with 50
            // characters and loses at most eight, so the modulo by its size never meets zero.
            for (u32 edits = 1 + random() % 4; edits > 0; --edits)
                table.replace(random() % table.size(), random() % 3, random() % 3,
                              random() % 2 ? "@\n0-9 "[random() % 7] : static_cast<char>(random()));
            scenario.write_file("ZODIDEDO.SIZ", table);
            // Called directly, so that 500 tables need only one start of the program.
            config::set_usable_sizes(0, 1);
            const u32 size = config::dev_info[0].usable_size;
            // A cap may lower the 16 MB that the disk has without a table, but the result must
            // stay a whole, nonzero number of megabytes. The ASSERT stops at the first seed that
            // breaks this.
            ASSERT_TRUE(size > 0 && size <= 16 * kMb && size % kMb == 0) << "seed " << seed;
        }
    });
}

}  // namespace
