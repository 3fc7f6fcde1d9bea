// A user who presses keys at random. Neither menu program crashes or hangs, and whatever configuration
// reaches the controller is one that it can run.
#include <random>

#include "diag/main.h"
#include "tests/config/stories.h"

using namespace config_tests;
using namespace platform;

namespace {

constexpr int kKeysPerWalk = 3000;

const std::string kDevices = disks(4, 12) + disk("1:0", 12) + disk("1:1", 9, "bad_blocks = [7, 4000]") +
                             disk("1:2", 12, "block_size = 1024") + disk("1:3", 1, "type = 'tape'") +
                             disk("1:4", 1, "type = 'cdrom'") + disk("1:9", 12);
const std::string kDrives = drive("disks = ['0:0', '0:1', '0:2']\nblocks_per_disk = 2048");

// Mostly the keys that lead somewhere.
Key random_key(std::mt19937& random) {
    // Besides movement and editing keys, these are digits and letters that the menus may take as
    // choices.
    constexpr Key kOthers[] = {kUp, kLeft, kRight,     kPageUp, kPageDown, kHome, kEnd, kF1, kF2,
                               kF3, kF4,   kBackspace, kDelete, '0',       '1',   '2',  '3', '8',
                               'y', 'n',   's',        'v',     'd',       't',   ' '};
    const unsigned roll = random() % 100;
    // Of 100 rolls, 0 to 37 give Enter, 38 to 67 Down and 68 to 81 Esc; the remaining 18 are
    // shared by the other 25 keys.
    return roll < 38 ? kEnter : roll < 68 ? kDown : roll < 82 ? kEsc : kOthers[random() % std::size(kOthers)];
}

// An ASSERT leaves only this function, not the walk. The walk's own loop stops because it asks
// HasFailure() before each key.
void expect_sound_configuration(const sim::Controller& controller) {
    const sim::Configuration held = controller.stored_configuration();
    ASSERT_LE(held.bytes[0], held.max_drives());
    std::map<sim::Address, std::map<u32, u32>> extents;  // first block to end, on each disk
    for (unsigned n = 0; n < held.drive_count(); ++n) {
        ASSERT_GT(held.drive(n).usable_blocks(), 0u);
        // emplace refuses a second extent with the same first block on a disk. Without the check
        // the map would silently drop it and the overlap would go unseen.
        for (const sim::Span& span : held.drive(n).spans)
            for (const sim::Address at : span.disks)
                ASSERT_TRUE(extents[at].emplace(span.first_block, span.first_block + span.blocks).second);
    }
    for (const auto& [at, spans] : extents) {
        ASSERT_TRUE(controller.device(at) && held.device(at).present &&
                    held.device(at).state != sim::kStandby);
        u32 free_from = 0;
        // The map is sorted by first block, so comparing each start with the previous end finds
        // every overlap: after an extent that ends at 2048, a start at 2048 passes and one at 2000
        // fails. The last end remains for the check against the disk's size.
        for (const auto& [first, end] : spans) ASSERT_GE(first, std::exchange(free_from, end));
        ASSERT_LE(free_from, controller.device(at)->description.blocks);
    }
}

// `last_screen` is the one behind which the program would end; the walk does not go that way.
void walk(const Program& program, const std::string& machine, u32 seed, std::string_view last_screen,
          Key last_key) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Scenario{machine}.run(program, [&](User& user) {
        std::mt19937 random{seed};
        for (int i = 0; i < kKeysPerWalk && !user.exit_status() && !testing::Test::HasFailure(); ++i) {
            const Key key = random_key(random);
            // Only this pairing of key and screen is left out; the key is free everywhere else,
            // and the skipped turn still counts.
            if (key == last_key && user.row(24).find(last_screen) != std::string::npos) continue;
            // Up to 399 commands may pass before the walk takes over again, so that keys also
            // arrive in the middle of long jobs.
            const std::size_t patience = user.commands().size() + random() % 400;
            user.pause_when([&user, patience] { return user.commands().size() > patience; });
            user.press(key);
            expect_sound_configuration(user.controller());
        }
        EXPECT_NE(user.exit_status(), 70);
    });
}

class RandomWalk : public testing::TestWithParam<u32> {
protected:
    std::string machine() const {
        const char* const boards[] = {"pci-memory", "eisa", "pci-io", "bridge"};
        // Seeds 1 to 12 pair each of the four boards once with each remainder by 3, and every
        // third seed starts without a drive. Seed 6, for one, is a pci-io board with bare disks.
        return controller(boards[GetParam() % std::size(boards)], "targets = 12") + kDevices +
               (GetParam() % 3 ? kDrives : "");
    }
};

TEST_P(RandomWalk, Configuration) { walk(config::main, machine(), GetParam(), "YES to EXIT", kEnter); }
TEST_P(RandomWalk, Diagnostics) { walk(diag::main, machine(), GetParam(), "<ESC> to Quit", kEsc); }

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalk, testing::Range(1u, 13u));

}  // namespace
