// Which disk layout a start sees in an array, and the room behind its spans that every check asks of a
// disk in that layout: the load, Make Online, Rebuild, the restore and the clear.
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

constexpr const char *kLeftDead = "Failed to start the device. The state of the Device is DEAD.",
                     *kTooSmall =
                         "Cannot rebuild this drive as it is too small for its place in the System drive(s).",
                     *kRebuilt = "Rebuild completed successfully.";
constexpr u32 kSpan = 16 * kMb;

std::string mirror_on(u32 first_blocks, u32 second_blocks, const std::string& second_keys = "") {
    return controller("pci-memory") + disk_of_blocks("0:0", first_blocks) +
           disk_of_blocks("0:1", second_blocks, second_keys) +
           drive(platform::format("raid = 1\ndisks = ['0:0', '0:1']\nblocks_per_disk = %u", kSpan));
}

// NO to a format, where it is asked: a disk that is too small is refused before it.
void try_rebuild(User& user, int channel, int target) {
    user.choose("04. Rebuild");
    user.pick_device(channel, target);
    if (user.shows("Do you want to Format before rebuilding ?")) user.choose("NO");
}

u8 held_state(const User& user, sim::Address at) {
    return user.controller().stored_configuration().device(at).state;
}

// The first block of the reserve of each layout, on a disk of so many blocks.
u32 new_reserve_start(u32 blocks) { return blocks - 128; }
u32 old_reserve_start(u32 blocks) { return blocks - 16; }

// The sound members of a RAID 5 drive made in the new layout, and a replacement for the dead one with 127
// blocks behind its span: room for the old layout's reserve, and one block short of the new one's.
TEST(Layout, AReplacementThatIsNotRebuiltYetDoesNotChooseIt) {
    constexpr u32 kDisk = 1050624, kMember = 1048576, kReplacement = kMember + 127;
    const std::string machine =
        controller("pci-memory") + disk_of_blocks("0:0", kDisk) + disk_of_blocks("0:1", kDisk) +
        disk_of_blocks("0:2", kReplacement, "state = 'dead'") +
        drive(platform::format("raid = 5\ndisks = ['0:0', '0:1', '0:2']\nblocks_per_disk = %u", kMember));
    Scenario scenario{machine};
    scenario.run(config::main, [&](User& user) {
        user.choose("04. Rebuild");
        std::size_t before = user.commands().size();
        user.pick_device(0, 2);
        acknowledge(user, kTooSmall);
        EXPECT_TRUE(commands_to(user, before, {0, 2}).empty());
        user.press(kEsc);

        user.choose("Tools");
        back_up(user, "file");
        acknowledge(user, "Configuration saved to file.");
        before = user.commands().size();
        make_online(user, 0, 2);
        acknowledge(user, kLeftDead);
        EXPECT_TRUE(only_started(commands_to(user, before, {0, 2})));
        EXPECT_EQ(held_state(user, {0, 2}), sim::kDead);

        restore(user, "file");  // which judges the layout in the backup in the same way
        acknowledge(user, "Configuration restored successfully.");
        make_online(user, 0, 2);
        acknowledge(user, kLeftDead);
        EXPECT_EQ(held_state(user, {0, 2}), sim::kDead);

        // On the dead disk the new layout's reserve begins inside its span.
        const std::vector<std::pair<sim::Address, u32>> new_reserves{{{0, 0}, new_reserve_start(kDisk)},
                                                                     {{0, 1}, new_reserve_start(kDisk)}};
        EXPECT_EQ(cleared_blocks(user), new_reserves);
    });
}

// A disk with so many blocks behind its span gets one answer from Rebuild and Make Online when it replaces a
// member, and from the layout test when every member is of its size.
TEST(Layout, EveryCheckAsksTheSameRoomOfADisk) {
    const struct {
        u32 behind_span;
        bool room_for_new;
    } cases[] = {{127, false}, {128, false}, {129, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behind_span);
        const u32 replacement = kSpan + c.behind_span;
        Scenario{mirror_on(17 * kMb, replacement, "state = 'dead'")}.run(config::main, [&](User& user) {
            try_rebuild(user, 0, 1);
            acknowledge(user, c.room_for_new ? kRebuilt : kTooSmall);
            EXPECT_EQ(held_state(user, {0, 1}), c.room_for_new ? sim::kOnline : sim::kDead);
        });
        Scenario{mirror_on(17 * kMb, replacement, "state = 'dead'")}.run(config::main, [&](User& user) {
            user.choose("Tools");
            make_online(user, 0, 1);
            if (!c.room_for_new) acknowledge(user, kLeftDead);
            EXPECT_EQ(held_state(user, {0, 1}), c.room_for_new ? sim::kOnline : sim::kDead);
        });
        Scenario{mirror_on(replacement, replacement)}.run(config::main, [&](User& user) {
            user.choose("Tools");
            const u32 reserve =
                c.room_for_new ? new_reserve_start(replacement) : old_reserve_start(replacement);
            const std::vector<std::pair<sim::Address, u32>> reserves{{{0, 0}, reserve}, {{0, 1}, reserve}};
            EXPECT_EQ(cleared_blocks(user), reserves);
        });
    }
}

// Disks with room behind their spans for the old layout's reserve alone: the dead one tells nothing, the
// others keep the array in the layout it was made in.
TEST(Layout, AKilledDiskLeavesAnOldLayoutArrayOld) {
    constexpr u32 kDisk = kSpan + 67;
    std::string machine = controller("pci-memory");
    for (const char* const at : {"0:0", "0:1", "0:2"}) machine += disk_of_blocks(at, kDisk);
    Scenario scenario{machine + drive(platform::format(
                                    "raid = 5\ndisks = ['0:0', '0:1', '0:2']\nblocks_per_disk = %u", kSpan))};
    scenario.run(config::main, [](User& user) {
        user.choose("Tools");
        kill(user, 0, 1);
    });
    scenario.run(config::main, [&](User& user) {
        user.choose("Tools");
        make_online(user, 0, 1);
        user.see_no("Failed to start the device.");
        EXPECT_EQ(held_state(user, {0, 1}), sim::kOnline);
        kill(user, 0, 1);
        const u32 reserve = old_reserve_start(kDisk);
        const std::vector<std::pair<sim::Address, u32>> old_reserves{
            {{0, 0}, reserve}, {{0, 1}, reserve}, {{0, 2}, reserve}};
        EXPECT_EQ(cleared_blocks(user), old_reserves);
    });
}

// Rebuild judges a replacement in the layout in force: the one that the sound disks show, or the old one
// under option -c.
TEST(Layout, RebuildTakesADiskThatFitsOnlyTheOldLayoutOnlyInIt) {
    constexpr u32 kOldOnly = kSpan + 60;
    const struct {
        u32 sound_disk;
        platform::Arguments arguments;
        bool rebuilt;
    } cases[] = {
        {17 * kMb, {}, false},
        {17 * kMb, {"-c"}, true},
        {kSpan + 67, {}, true},  // the sound disk shows the old layout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound_disk);
        Scenario{mirror_on(c.sound_disk, kOldOnly, "state = 'dead'")}.run(
            config::main, c.arguments, [&](User& user) {
                try_rebuild(user, 0, 1);
                acknowledge(user, c.rebuilt ? kRebuilt : kTooSmall);
                EXPECT_EQ(held_state(user, {0, 1}), c.rebuilt ? sim::kOnline : sim::kDead);
            });
    }
}

// Sound members and a replacement for the dead one with 60 blocks behind its span: room for the old
// layout's reserve alone. The sound disks have 17 MB, which the new layout fits, or 67 blocks behind their
// spans, which only the old one does. One may still be spinning up at the load, or never come ready.
// Rebuild, Make Online and Clear each give the answer that they give when every sound disk answers its
// first start, and the clear writes the reserve of that layout, on no disk inside its span. Only a disk
// that never shows its size leaves the layout untold, and then the replacement needs the larger reserve.
TEST(Layout, ASoundDiskThatDidNotAnswerTheLoadStillTellsIt) {
    constexpr u32 kReplacement = kSpan + 60;
    constexpr const char *kSpinning = "not_ready_starts = 1", *kNeverReady = "not_ready_starts = 99";
    const struct {
        int raid;
        u32 sound_blocks;
        std::vector<const char*> sound_keys;  // for 0:0, 0:1 ...
        bool old_layout;                      // which the replacement fits
        const char* attach = "pci-memory";
    } cases[] = {
        {1, 17 * kMb, {""}, false},
        {1, 17 * kMb, {kSpinning}, false},
        {1, 17 * kMb, {kNeverReady}, false},
        {5, 17 * kMb, {"", ""}, false},
        {5, 17 * kMb, {kSpinning, ""}, false},
        {5, 17 * kMb, {"", kSpinning}, false},
        {5, 17 * kMb, {kSpinning, kSpinning}, false},
        {5, 17 * kMb, {kNeverReady, kSpinning}, false},
        {1, kSpan + 67, {""}, true},
        {1, kSpan + 67, {kSpinning}, true},
        {1, kSpan + 67, {kNeverReady}, false},
        {5, kSpan + 67, {kSpinning, kSpinning}, true},
        {5, kSpan + 67, {kNeverReady, kSpinning}, true},
        {1, 17 * kMb, {kSpinning}, false, "eisa"},  // whose clear writes no disk
        {1, kSpan + 67, {kSpinning}, true, "eisa"},
    };
    const auto reserve_start = [](bool old_layout, u32 blocks) {
        return old_layout ? old_reserve_start(blocks) : new_reserve_start(blocks);
    };
    for (const auto& c : cases) {
        const bool newer_form = c.attach == std::string{"pci-memory"};
        std::string machine = controller(c.attach), members;
        std::vector<std::pair<sim::Address, u32>> cleared;
        const int sound = static_cast<int>(c.sound_keys.size());
        for (int target = 0; target < sound; ++target) {
            const std::string at = "0:" + std::to_string(target);
            machine += disk_of_blocks(at, c.sound_blocks, c.sound_keys[target]);
            members += "'" + at + "', ";
            if (newer_form && c.sound_keys[target] != kNeverReady)  // which cannot tell its size either
                cleared.push_back(
                    {{0, static_cast<u8>(target)}, reserve_start(c.old_layout, c.sound_blocks)});
        }
        const u8 dead = static_cast<u8>(sound);
        if (newer_form && reserve_start(c.old_layout, kReplacement) >= kSpan)
            cleared.push_back({{0, dead}, reserve_start(c.old_layout, kReplacement)});
        machine += disk_of_blocks("0:" + std::to_string(dead), kReplacement, "state = 'dead'") +
                   drive(platform::format("raid = %d\ndisks = [%s'0:%d']\nblocks_per_disk = %u", c.raid,
                                          members.c_str(), dead, kSpan));
        SCOPED_TRACE(machine);
        const u8 ends = c.old_layout ? sim::kOnline : sim::kDead;
        Scenario{machine}.run(config::main, [&](User& user) {
            try_rebuild(user, 0, dead);
            acknowledge(user, c.old_layout ? kRebuilt : kTooSmall);
            EXPECT_EQ(held_state(user, {0, dead}), ends);
        });
        Scenario{machine}.run(config::main, [&](User& user) {
            user.choose("Tools");
            make_online(user, 0, dead);
            if (!c.old_layout) acknowledge(user, kLeftDead);
            EXPECT_EQ(held_state(user, {0, dead}), ends);
        });
        Scenario{machine}.run(config::main, [&](User& user) {
            user.choose("Tools");
            EXPECT_EQ(cleared_blocks(user), cleared);
        });
    }
}

// A disk still spinning up at the load dies in a check, and the configuration cannot be read back after
// it. A start carries a state into the controller, so the layout's measuring must not send that disk the
// online state that the copy held still shows: a restore declined at its second question leaves it dead.
TEST(Layout, ADiskThatDiedInAJobIsNotStartedOnlineToMeasureIt) {
    const std::string raid5 = drive("disks = ['0:0', '0:1', '0:2']");
    Scenario scenario{controller("pci-memory") + disks(3) + raid5};
    scenario.run(config::main, [](User& user) {
        user.choose("Tools");
        back_up(user, "whole");
        acknowledge(user, "Configuration saved to file.");
    });
    scenario.machine = controller("pci-memory", "failing_job = 'check'") +
                       disk("0:0", 16, "not_ready_starts = 1") + disk("0:1") + disk("0:2") + raid5 +
                       "[[controller.fault]]\nopcode = 0x4E\nnth = 2\nstatus = 2\n";
    scenario.run(config::main, [](User& user) {
        check(user);
        acknowledge(user, "The configuration could not be read back from the adapter;");
        acknowledge(user, "Consistency check FAILED, as one of the dependent physical drive");
        ASSERT_EQ(held_state(user, {0, 0}), sim::kDead);
        user.choose("Tools");
        begin_restore(user, "whole");
        if (user.shows("They will be restored as DEAD.")) user.press(' ');  // unmeasured, as it is
        answer(user, kRestoreQuestion, "NO");
        EXPECT_EQ(held_state(user, {0, 0}), sim::kDead);
    });
}

enum class Judge { rebuild, make_online, restore, clear };

struct Replacement {
    bool old_option;  // -c
    bool killed_in_the_run;
    std::array<const char*, 2> sound_keys;
    u32 behind_span;
    Judge judge;
};

// The story of one row of the table below.
void judge_replacement(const Replacement& c) {
    constexpr u32 kSound = 17 * kMb;
    constexpr sim::Address kReplaced{0, 2};
    const platform::Arguments arguments = c.old_option ? platform::Arguments{"-c"} : platform::Arguments{};
    // A replacement that the controller still holds online at the load, with room behind its span for the
    // old layout's reserve alone, cannot be told from a disk of an old-layout array: it shows the old layout
    // to the whole run, after it has been killed too.
    const bool shows_old = c.killed_in_the_run && c.behind_span > 16 && c.behind_span <= 128;
    const u32 reserve = c.old_option || shows_old ? 16 : 128, replacement = kSpan + c.behind_span;
    const bool fits = c.behind_span > reserve;

    Scenario scenario{controller("pci-memory") + disks(3, 16)};
    scenario.run(config::main, arguments, [&](User& user) {
        configure_and_back_up(user, "whole");
        ASSERT_EQ(user.controller().stored_configuration().drive(0).spans[0].blocks, kSpan);
        if (!c.killed_in_the_run) kill(user, kReplaced.channel, kReplaced.target);
    });

    scenario.machine = controller("pci-memory") + disk_of_blocks("0:0", kSound, c.sound_keys[0]) +
                       disk_of_blocks("0:1", kSound, c.sound_keys[1]) + disk_of_blocks("0:2", replacement);
    scenario.run(config::main, arguments, [&](User& user) {
        user.choose("Tools");
        if (c.killed_in_the_run) kill(user, kReplaced.channel, kReplaced.target);
        switch (c.judge) {
            case Judge::rebuild:
                user.press(kEsc);
                try_rebuild(user, kReplaced.channel, kReplaced.target);
                acknowledge(user, fits ? kRebuilt : kTooSmall);
                break;
            case Judge::make_online:
                make_online(user, kReplaced.channel, kReplaced.target);
                if (!fits) acknowledge(user, kLeftDead);
                break;
            case Judge::restore:
                if (fits)
                    restore(user, "whole");
                else
                    restore_past_warning(user, "whole", "They will be restored as DEAD.");
                acknowledge(user, "Configuration restored successfully.");
                break;
            case Judge::clear: {
                std::vector<std::pair<sim::Address, u32>> reserves{{{0, 0}, kSound - reserve},
                                                                   {{0, 1}, kSound - reserve}};
                if (replacement - reserve >= kSpan) reserves.push_back({kReplaced, replacement - reserve});
                EXPECT_EQ(cleared_blocks(user), reserves);
                return;
            }
        }
        EXPECT_EQ(held_state(user, kReplaced), fits ? sim::kOnline : sim::kDead);
    });
}

// No disk ends online, rebuilt, made online or restored, with a span that runs into the reserve of the
// layout that the run has seen its array in, and Clear writes nothing inside a span. The array is one that
// Automatic Configuration made, without option -c (the new layout) and with it (which forces the old
// one), on 3 disks of 17 MB: spans of 16 MB. Then 0:2 is killed and replaced, killed in the run of the
// judgement or before the restart that comes to it, and either sound disk may be spinning up at that
// start. The backup restored was made while the array was whole.
TEST(Layout, NoDiskEndsOnlineInTheReserveOfItsArraysLayoutAndClearWritesNoSpan) {
    constexpr const char* kSpinning = "not_ready_starts = 1";
    const std::array<const char*, 2> sound_keys[] = {
        {"", ""}, {kSpinning, ""}, {"", kSpinning}, {kSpinning, kSpinning}};
    for (const bool old_option : {false, true})
        for (const bool killed_in_the_run : {true, false})
            for (const auto& keys : sound_keys)
                for (const u32 behind_span : {15, 16, 17, 127, 128, 129})  // each reserve less 1, and plus 1
                    for (const Judge judge :
                         {Judge::rebuild, Judge::make_online, Judge::restore, Judge::clear}) {
                        SCOPED_TRACE(platform::format(
                            "%s, killed %s, 0:0 '%s', 0:1 '%s', %u behind the span, judge %d",
                            old_option ? "-c" : "no -c",
                            killed_in_the_run ? "in the run" : "before a restart", keys[0], keys[1],
                            behind_span, static_cast<int>(judge)));
                        judge_replacement({old_option, killed_in_the_run, keys, behind_span, judge});
                    }
}

}  // namespace
