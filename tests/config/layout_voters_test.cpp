// Which disks tell the layout of an array: those that served it when the run first read the controller's
// configuration, whatever befalls them later in the run; a disk held dead then may be a replacement, and
// tells nothing.
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

constexpr const char *kCheckFailed = "Consistency check FAILED, as one of the dependent physical drive",
                     *kRestoredDead = "They will be restored as DEAD.",
                     *kRestored = "Configuration restored successfully.";
constexpr u32 kSpan = 16 * kMb;

// The other controller of the machine, for going away and back; and the name that the choice lists.
const char* other_attach(const std::string& attach) { return attach == "eisa" ? "pci-memory" : "eisa"; }
const char* listed_as(const std::string& attach) { return attach == "eisa" ? "QEL470E" : "QEL470PH"; }

enum class Death { kill, check };
enum class Judge { rebuild, make_online, restore, select_again };

struct Served {
    const char* attach;
    int raid;
    std::vector<u32> blocks;  // of 0:0, which dies, then of the others
    Death death;
    Judge judge;
};

// An array whose first disk has room behind its span for the old layout's reserve alone, while the others
// have room for either, so that only the first disk shows the layout. It dies in the run, and still tells
// it: it comes back online where it served, and a backup made whole restores it online.
void serve_again(const Served& c) {
    std::string machine = controller(c.attach, c.death == Death::check ? "failing_job = 'check'" : ""),
                members;
    for (std::size_t target = 0; target < c.blocks.size(); ++target) {
        const std::string at = "0:" + std::to_string(target);
        machine += disk_of_blocks(at, c.blocks[target]);
        members += (target ? ", '" : "'") + at + "'";
    }
    const u32 span = c.blocks[0] - 100;
    machine += drive(
        platform::format("raid = %d\ndisks = [%s]\nblocks_per_disk = %u", c.raid, members.c_str(), span));
    if (c.judge == Judge::select_again) machine += controller(other_attach(c.attach)) + disks(1);
    SCOPED_TRACE(machine);

    Scenario{machine}.run(config::main, [&](User& user) {
        if (c.judge == Judge::select_again) user.choose(listed_as(c.attach));
        user.choose("Tools");
        back_up(user, "whole");
        acknowledge(user, "Configuration saved to file.");
        if (c.death == Death::kill) {
            kill(user, 0, 0);
        } else {
            user.press(kEsc);
            check(user);
            acknowledge(user, kCheckFailed);
            user.choose("Tools");
        }
        ASSERT_EQ(held_state(user, {0, 0}), sim::kDead);

        switch (c.judge) {
            case Judge::rebuild:
                user.press(kEsc);
                rebuild(user, 0, 0);
                acknowledge(user, kRebuilt);
                break;
            case Judge::make_online:
                make_online(user, 0, 0);
                user.see_no(kLeftDead);
                break;
            case Judge::restore:
                begin_restore(user, "whole");
                user.see_no(kRestoredDead);
                answer(user, kRestoreQuestion, "YES");
                acknowledge(user, kRestored);
                break;
            case Judge::select_again:
                user.press(kEsc);
                for (const std::string attach : {other_attach(c.attach), c.attach}) {
                    user.choose("Select QEL470");
                    user.choose(listed_as(attach));
                }
                rebuild(user, 0, 0);
                acknowledge(user, kRebuilt);
                break;
        }
        EXPECT_EQ(held_state(user, {0, 0}), sim::kOnline);
    });
}

TEST(LayoutVoters, ADiskThatServedAtTheFirstLoadKeepsItsSayWhenItDiesInTheRun) {
    constexpr u32 kOldOnly = kSpan + 100, kEither = 17 * kMb;
    for (const char* const attach : {"pci-memory", "eisa"})
        for (const Death death : {Death::kill, Death::check})
            for (const Judge judge :
                 {Judge::rebuild, Judge::make_online, Judge::restore, Judge::select_again}) {
                SCOPED_TRACE(platform::format("%s, death %d, judge %d", attach, static_cast<int>(death),
                                              static_cast<int>(judge)));
                serve_again({attach, 1, {kOldOnly, kEither}, death, judge});
                if (judge == Judge::rebuild)
                    serve_again({attach, 5, {kOldOnly, kEither, kEither + 5}, death, judge});
            }
    serve_again({"pci-memory", 1, {2097252, 2099200}, Death::kill, Judge::rebuild});
}

// A new-layout array made whole, with a backup; its third disk is then killed and replaced by one with room
// behind the span for the old layout's reserve alone. The replacement was dead at the load, so even once a
// clear has left the controller nothing there, it does not tell the layout: the backup restores it dead.
TEST(LayoutVoters, ADiskDeadAtTheFirstLoadGetsNoSayAfterAClear) {
    constexpr u32 kWhole = 34816, kReplacement = 32828;
    for (const char* const attach : {"pci-memory", "eisa"}) {
        SCOPED_TRACE(attach);
        Scenario scenario{controller(attach) + disks(3, kWhole / kMb - 1)};
        scenario.run(config::main, [](User& user) {
            configure_and_back_up(user, "whole");
            ASSERT_EQ(user.controller().stored_configuration().drive(0).spans[0].blocks, kSpan);
            kill(user, 0, 2);
        });
        scenario.machine = controller(attach) + disk_of_blocks("0:0", kWhole) +
                           disk_of_blocks("0:1", kWhole) + disk_of_blocks("0:2", kReplacement);
        scenario.run(config::main, [](User& user) {
            user.choose("Tools");
            clear(user);
            acknowledge(user, "Configuration cleared. Press any key to continue.");
            restore_past_warning(user, "whole", kRestoredDead);
            acknowledge(user, kRestored);
            EXPECT_EQ(held_state(user, {0, 2}), sim::kDead);
        });
    }
}

}  // namespace

// An old-layout mirror, backed up and cleared, then restored in the same run or in a later one, whose
// first load finds no configuration. Its first disk alone shows the layout; the restore puts it back
// online, and it keeps its say when it dies after.
TEST(LayoutVoters, AnArrayRestoredAfterAClearKeepsTheDisksThatToldItsLayout) {
    const std::string machine =
        controller("pci-memory") + disk_of_blocks("0:0", kSpan + 100) + disk_of_blocks("0:1", 17 * kMb) +
        drive(platform::format("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = %u", kSpan));
    const auto restore_and_rebuild = [](User& user) {
        begin_restore(user, "whole");
        user.see_no(kRestoredDead);
        answer(user, kRestoreQuestion, "YES");
        acknowledge(user, kRestored);
        EXPECT_EQ(held_state(user, {0, 0}), sim::kOnline);
        kill(user, 0, 0);
        user.press(kEsc);
        rebuild(user, 0, 0);
        acknowledge(user, kRebuilt);
        EXPECT_EQ(held_state(user, {0, 0}), sim::kOnline);
    };
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "restored in a later run" : "restored in the same run");
        Scenario scenario{machine};
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            back_up(user, "whole");
            acknowledge(user, "Configuration saved to file.");
            clear(user);
            acknowledge(user, "Configuration cleared. Press any key to continue.");
            if (!restarted) restore_and_rebuild(user);
        });
        if (restarted)
            scenario.run(config::main, [&](User& user) {
                user.choose("Tools");
                restore_and_rebuild(user);
            });
    }
}
