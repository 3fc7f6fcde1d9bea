// The device entries that a save writes: the room that the controller, and every later start, takes each
// disk to have.
#include <functional>
#include <map>

#include "tests/config/stories.h"

using namespace config_tests;
using sim::Address;

namespace {

// A disk of these blocks has 99 blocks behind a span of 1024 MB: room for the old layout's reserve but not
// the new one's, whose usable size is 1023 MB. One of the larger size has 1024 MB in either layout.
constexpr u32 kSmallDisk = 2'097'252, kLargeDisk = 2'099'200, kWholeSpan = 1024 * kMb;
constexpr u32 kSmallInNewLayout = 1023 * kMb;

std::string mirror(u32 blocks_per_disk) {
    return drive(platform::format("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = %u", blocks_per_disk));
}

std::string described(const sim::DeviceEntry& entry) {
    return platform::format("%s, state %d, %u blocks", entry.present ? "present" : "absent", entry.state,
                            entry.blocks);
}

// The end of the last span on every disk that serves one.
std::map<Address, u32> span_ends(const sim::Configuration& held) {
    std::map<Address, u32> ends;
    for (unsigned n = 0; n < held.drive_count(); ++n)
        for (const sim::Span& span : held.drive(n).spans)
            for (const Address at : span.disks) ends[at] = std::max(ends[at], span.first_block + span.blocks);
    return ends;
}

// Every device entry that a save writes for a disk that serves a span gives it at least the blocks that its
// spans take there, and one for a disk that serves none gives it its usable size in the run's layout.
// In the first two stories 0:0, of a mirror made in the old layout, is dead at the load, so the one disk
// online tells the new layout, in which 0:0 measures less than its span. 0:2 is a standby drive.
TEST(DeviceEntries, NoSaveWritesADiskSmallerThanItsSpans) {
    const std::string spare = disk_of_blocks("0:2", kSmallDisk, "state = 'standby'");
    const struct {
        const char* story;
        std::string devices;
        std::function<void(Scenario&)> before;  // runs before the last one, which saves
        std::function<void(User&)> in_run;      // before that save
        std::map<Address, sim::DeviceEntry> saved;
    } cases[] = {
        {"made by hand in the old layout with 0:0 killed, then restarted",
         disk_of_blocks("0:0", kSmallDisk) + disk_of_blocks("0:1", kLargeDisk) +
             disk_of_blocks("0:2", kSmallDisk),
         [](Scenario& scenario) {
             scenario.run(config::main, {"-c"}, [](User& user) {
                 user.choose("View/Update");
                 define_packs(user, {{{0, 0}, {0, 1}}});
                 user.choose("Define System Drive");
                 create_drive(user, "1");
                 save(user);  // 0:2 becomes a standby drive, of its old layout size
                 if (user.shows("is available for immediate use.")) user.press(' ');
                 user.choose("Tools");
                 kill(user, 0, 0);
             });
         },
         nullptr,
         {{{0, 0}, {true, sim::kDead, kWholeSpan}},
          {{0, 1}, {true, sim::kOnline, kWholeSpan}},
          {{0, 2}, {true, sim::kStandby, kSmallInNewLayout}}}},
        // A replacement of that size is refused, and the machine file gives 0:0 an entry short of its span.
        {"dead at the start, Rebuild refused in the run",
         disk_of_blocks("0:0", kSmallDisk, "state = 'dead'") + disk_of_blocks("0:1", kLargeDisk) + spare +
             mirror(kWholeSpan),
         nullptr,
         [](User& user) {
             user.choose("04. Rebuild");
             user.pick_device(0, 0);
             acknowledge(
                 user, "Cannot rebuild this drive as it is too small for its place in the System drive(s).");
             user.press(kEsc);
         },
         {{{0, 0}, {true, sim::kDead, kWholeSpan}},
          {{0, 1}, {true, sim::kOnline, kWholeSpan}},
          {{0, 2}, {true, sim::kStandby, kSmallInNewLayout}}}},
        // Capped below their spans by the drive-size table, the disks keep the size held for them.
        {"a size table that caps every disk at 256 MB",
         disk_of_blocks("0:0", kLargeDisk) + disk_of_blocks("0:1", kLargeDisk) + spare +
             mirror(kWholeSpan / 2),
         [](Scenario& scenario) { scenario.write_file("ZODIDEDO.SIZ", "@SIM DISK         256"); },
         nullptr,
         {{{0, 0}, {true, sim::kOnline, kWholeSpan}},
          {{0, 1}, {true, sim::kOnline, kWholeSpan}},
          {{0, 2}, {true, sim::kStandby, 256 * kMb}}}},
        // Spans that end well inside the disks: their entries are the usable size, not the spans' end.
        {"a sound array in the new layout",
         disk_of_blocks("0:0", kLargeDisk) + disk_of_blocks("0:1", kLargeDisk) + spare +
             mirror(kWholeSpan / 2),
         nullptr,
         nullptr,
         {{{0, 0}, {true, sim::kOnline, kWholeSpan}},
          {{0, 1}, {true, sim::kOnline, kWholeSpan}},
          {{0, 2}, {true, sim::kStandby, kSmallInNewLayout}}}},
    };
    for (const char* const attach : {"pci-memory", "eisa"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string{attach} + ": " + c.story);
            Scenario scenario{controller(attach) + c.devices};
            if (c.before) c.before(scenario);
            scenario.run(config::main, [&](User& user) {
                if (c.in_run) c.in_run(user);
                toggle_write_policy(user);
                const sim::Configuration held = user.controller().stored_configuration();
                for (const auto& [at, end] : span_ends(held))
                    EXPECT_GE(held.device(at).blocks, end) << int{at.channel} << ':' << int{at.target};
                for (const auto& [at, entry] : c.saved)
                    EXPECT_EQ(described(held.device(at)), described(entry))
                        << int{at.channel} << ':' << int{at.target};
            });
            scenario.run(config::main, [](User& user) {  // which takes the pack's size from the entries
                user.choose("View/Update");
                user.choose("Define System Drive");
                user.see("A /  2   │     2048");
            });
        }
    }
}

}  // namespace
