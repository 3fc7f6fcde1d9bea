// Which disk layout a start sees in an array, and the room behind its spans that every check asks of a
// disk in that layout: the load, Make Online, Rebuild, the restore, the clear, Add Drive to Last Pack and
// the save.
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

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

// The blocks that each layout keeps free at the end of a disk, and where they begin on a disk of so many.
constexpr u32 kNewReserve = 128, kOldReserve = 16;
u32 new_reserve_start(u32 blocks) { return blocks - kNewReserve; }
u32 old_reserve_start(u32 blocks) { return blocks - kOldReserve; }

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

enum class Judge { rebuild, make_online, restore, clear, restore_after_clear, add_to_last_pack, save };

using Blocks = std::vector<std::pair<sim::Address, u32>>;

// What the layout in force asks of a judgement of a disk that has left its array.
struct Verdict {
    bool taken;      // it fits: the command puts it back online, and otherwise it is left dead, saying why
    Blocks cleared;  // the first block of the reserve of every disk of the array that no span covers
};

constexpr const char* kSmallSpare = "The drive capacity is too small to be used in the pack.";
constexpr sim::Address kSpare{0, 3};  // of the size of the disk that leaves

// Acknowledges what the screen tells of a command that the verdict expects to be `taken`: the text for
// that, if there is one, or the refusal.
void expect_told(User& user, bool taken, std::string_view if_taken, std::string_view refusal) {
    const bool refused = user.shows(refusal);
    EXPECT_EQ(refused, !taken) << (refused ? "refused: " : "not refused: ") << refusal;
    if (refused)
        user.press(' ');
    else if (!if_taken.empty())
        acknowledge(user, if_taken);
}

void restore_whole(User& user, sim::Address disk, bool taken) {
    begin_restore(user, "whole");
    expect_told(user, taken, "",
                platform::format("the first at Channel %d, Target %d. They will be restored as DEAD.",
                                 disk.channel, disk.target));
    answer(user, kRestoreQuestion, "YES");
    acknowledge(user, "Configuration restored successfully.");
}

// In the layout in force the spare fits the last pack, and the migration takes it, or it does not.
void add_spare_to_last_pack(User& user, bool fits) {
    user.choose("View/Update");
    user.choose("Add Drive to Last Pack");
    user.pick_device(kSpare.channel, kSpare.target);
    if (user.shows(kSmallSpare)) {
        EXPECT_FALSE(fits) << "refused: " << kSmallSpare;
        user.press(' ');
        user.press(kEsc);
        return;
    }
    EXPECT_TRUE(fits) << "not refused: " << kSmallSpare;
    if (user.shows("<ESC> to Close Pack")) user.press(kEsc);
    answer(user, "Irreversible process. Do you want to proceed?", "YES");
    acknowledge(user, "Data migration completed successfully.");
    const std::vector<sim::Address> pack = user.controller().stored_configuration().drive(0).spans[0].disks;
    EXPECT_EQ(std::ranges::count(pack, kSpare), 1);
    EXPECT_EQ(held_state(user, kSpare), sim::kOnline);
}

// Whatever the run did, a start takes each disk's entry for the room that it has for its spans.
void expect_entries_hold_their_spans(const User& user) {
    const sim::Configuration held = user.controller().stored_configuration();
    for (unsigned n = 0; n < held.drive_count(); ++n)
        for (const sim::Span& span : held.drive(n).spans)
            for (const sim::Address disk : span.disks)
                EXPECT_GE(held.device(disk).blocks, span.first_block + span.blocks)
                    << "the entry of " << testing::PrintToString(disk);
}

// From the Tools menu: one judgement of the disk there, which has left its array. The backup "whole" was
// made while the disk served. Add Drive to Last Pack first makes the disk online, then offers a spare of
// its size, which fits the pack where the disk fits its place; a save toggles the write policy.
void judge_disk(User& user, Judge judge, sim::Address disk, const Verdict& verdict) {
    const auto [channel, target] = disk;
    const auto make_disk_online = [&] {
        make_online(user, channel, target);
        expect_told(user, verdict.taken, "", kLeftDead);
    };
    std::optional<u8> left_as = verdict.taken ? sim::kOnline : sim::kDead;
    switch (judge) {
        case Judge::rebuild:
            user.press(kEsc);
            try_rebuild(user, channel, target);
            expect_told(user, verdict.taken, kRebuilt, kTooSmall);
            break;
        case Judge::make_online: make_disk_online(); break;
        case Judge::restore: restore_whole(user, disk, verdict.taken); break;
        case Judge::clear:
            EXPECT_EQ(cleared_blocks(user), verdict.cleared);
            left_as.reset();  // the controller holds no configuration
            break;
        case Judge::restore_after_clear:
            clear(user);
            acknowledge(user, "Configuration cleared. Press any key to continue.");
            restore_whole(user, disk, verdict.taken);
            break;
        case Judge::add_to_last_pack:
            make_disk_online();
            user.press(kEsc);
            add_spare_to_last_pack(user, verdict.taken);
            break;
        case Judge::save:
            user.press(kEsc);
            toggle_write_policy(user);
            if (user.shows("immediate use")) user.press(' ');
            left_as = sim::kDead;
            break;
    }
    if (left_as) {
        EXPECT_EQ(int{held_state(user, disk)}, int{*left_as});
    }
    expect_entries_hold_their_spans(user);
}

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
    // A replacement that the controller still holds online at the load shows its size to the load, and
    // keeps its say once it is killed: with room behind its span for the old layout's reserve alone, it
    // keeps the run in the old layout.
    const bool shows_old_layout =
        c.killed_in_the_run && c.behind_span > kOldReserve && c.behind_span <= kNewReserve;
    const u32 reserve = c.old_option || shows_old_layout ? kOldReserve : kNewReserve,
              replacement = kSpan + c.behind_span;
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
        Blocks reserves{{{0, 0}, kSound - reserve}, {{0, 1}, kSound - reserve}};
        if (replacement - reserve >= kSpan) reserves.push_back({kReplaced, replacement - reserve});
        judge_disk(user, c.judge, kReplaced, {fits, reserves});
    });
}

// No disk ends online, rebuilt, made online or restored, with a span that runs into the reserve of the
// layout that the run has seen its array in, and Clear writes nothing inside a span. The array is one that
// Automatic Configuration made, without option -c (the new layout) and with it (which forces the old
// one), on 3 disks of 17 MB: spans of 16 MB. Then 0:2 is replaced while the controller holds it online
// and killed in the run of the judgement, or killed before the restart that comes to it and replaced, and
// either sound disk may be spinning up at that start. The backup restored was made while the array was
// whole.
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

// How a disk leaves its array, and so what the run of the judgement has seen of it. The first three leave
// an array made in the old layout under option -c, which the later runs go without; the last one leaves
// one made in the new layout. A check that kills a disk before a restart leaves the controller holding
// what Kill Drive leaves.
enum class Loss {
    killed,           // by Kill Drive, in the run of the judgement
    failed_a_check,   // a consistency check kills it, in that run
    killed_before,    // by Kill Drive, before the restart that comes to the judgement
    replaced_before,  // so too, and then replaced by a smaller disk
};

struct Departure {
    const char* attach;
    int raid;  // 1 or 5
    Loss loss;
    Judge judge;
};

// An array that shows the old layout: made under option -c with the size offered, over disks of unequal
// size, whose smallest member leaves 100 blocks behind its span, less than the new layout's reserve. The
// others leave room for either layout.
constexpr u32 kOldArraysDisks[] = {kSpan + 100, 17 * kMb, 18 * kMb};
// A replacement with room behind its span for the old layout's reserve alone.
constexpr u32 kSmallReplacement = kSpan + 60;

// The story of one row of the table below.
void judge_departure(const Departure& c) {
    const bool old_array = c.loss != Loss::replaced_before;
    // The disk is measured at the first load of the judging run while it still serves.
    const bool served_in_the_run = c.loss == Loss::killed || c.loss == Loss::failed_a_check;
    const int members = c.raid == 1 ? 2 : 3;
    // A check kills the first disk of its drive, which is also the smallest one of the old array.
    const sim::Address leaving{0, static_cast<u8>(old_array ? 0 : members - 1)};
    const platform::Arguments arguments = old_array ? platform::Arguments{"-c"} : platform::Arguments{};
    std::vector<sim::Address> pack;
    std::vector<u32> sizes;
    for (int target = 0; target < members; ++target) {
        pack.push_back({0, static_cast<u8>(target)});
        sizes.push_back(old_array ? kOldArraysDisks[target] : 17 * kMb);
    }
    const auto machine = [&](const std::string& board_keys) {
        std::string text = controller(c.attach, board_keys);
        for (int target = 0; target < members; ++target)
            text += disk_of_blocks("0:" + std::to_string(target), sizes[target]);
        return text;
    };

    Scenario scenario{machine("")};
    scenario.run(config::main, arguments, [&](User& user) {
        if (old_array || c.raid == 1) {
            make_drive(user, std::to_string(c.raid), pack);
            if (user.shows("immediate use")) user.press(' ');
        } else {
            configure_automatically(user);
            acknowledge(user, "Press any key to return to Main Menu.");
        }
        ASSERT_EQ(user.controller().stored_configuration().drive(0).spans[0].blocks, kSpan);
        if (c.loss == Loss::failed_a_check) {
            initialize(user);
            acknowledge(user, kInitializedWell);
        }
        user.choose("Tools");
        back_up(user, "whole");
        acknowledge(user, "Configuration saved to file.");
        if (!served_in_the_run) kill(user, leaving.channel, leaving.target);
    });

    if (c.loss == Loss::replaced_before) sizes.back() = kSmallReplacement;
    scenario.machine = machine(c.loss == Loss::failed_a_check ? "failing_job = 'check'" : "") +
                       disk_of_blocks("0:3", kOldArraysDisks[0]);
    scenario.run(config::main, [&](User& user) {
        if (c.loss == Loss::failed_a_check) {
            check(user);
            acknowledge(user, "Consistency check FAILED, as one of the dependent physical drive");
            ASSERT_EQ(held_state(user, leaving), sim::kDead);
        }
        user.choose("Tools");
        if (c.loss == Loss::killed) kill(user, leaving.channel, leaving.target);

        // The disk fits the old layout alone. The run keeps that layout where the disk served at its first
        // load; otherwise the disks that served then tell the new one.
        Blocks reserves;
        for (int target = 0; target < members; ++target) {
            const u32 first =
                served_in_the_run ? old_reserve_start(sizes[target]) : new_reserve_start(sizes[target]);
            if (first >= kSpan) reserves.push_back({pack[target], first});
        }
        judge_disk(user, c.judge, leaving, {served_in_the_run, reserves});
    });
}

// Whatever befalls a disk after the first load of a run, the layout that the disks held online at that
// load show holds for the rest of the run: so a disk that served in the run comes back online where it
// served, none goes online into the reserve of a new-layout array, Clear writes no block inside a span, and
// after every save each disk's entry covers the blocks that its spans take.
TEST(Layout, ADiskKeepsTheSayThatItHadAtTheLoadAndNoEntryShrinksUnderItsSpans) {
    constexpr struct {
        Loss loss;
        const char* name;
    } kLosses[] = {{Loss::killed, "killed in the run"},
                   {Loss::failed_a_check, "killed by a check in the run"},
                   {Loss::killed_before, "killed before a restart"},
                   {Loss::replaced_before, "replaced before a restart"}};
    constexpr struct {
        Judge judge;
        const char* name;
    } kJudges[] = {{Judge::rebuild, "Rebuild"},   {Judge::make_online, "Make Online"},
                   {Judge::restore, "a restore"}, {Judge::restore_after_clear, "a restore after Clear"},
                   {Judge::clear, "Clear"},       {Judge::add_to_last_pack, "Add Drive to Last Pack"},
                   {Judge::save, "a save"}};
    for (const char* const attach : {"pci-memory", "eisa"})
        for (const int raid : {1, 5})
            for (const auto& [loss, how] : kLosses)
                for (const auto& [judge, by] : kJudges) {
                    const bool newer_form = attach == std::string{"pci-memory"};
                    // The older form writes no disk block in a clear, and has no Add Drive to Last Pack.
                    if (!newer_form && (judge == Judge::clear || judge == Judge::add_to_last_pack)) continue;
                    // After a replacement Add Drive to Last Pack could only repeat the Make Online that
                    // comes first in it; and the table above judges the RAID 5 array that Automatic
                    // Configuration makes on the newer form by Rebuild, Make Online, a restore and Clear.
                    const bool judged_above = newer_form && raid == 5 &&
                                              judge != Judge::restore_after_clear && judge != Judge::save;
                    if (loss == Loss::replaced_before && (judge == Judge::add_to_last_pack || judged_above))
                        continue;
                    SCOPED_TRACE(platform::format("%s, RAID %d, %s, judged by %s", attach, raid, how, by));
                    judge_departure({attach, raid, loss, judge});
                }
}

}  // namespace
