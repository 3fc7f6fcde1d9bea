/*
 * Applies 2000 random insertions and erasures both to a sim::Ranges and to an array of flags, and
 * after each one requires the list to equal the ranges rebuilt from the flags.
 */
#include "sim/ranges.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Ranges, AgreeWithAFlagForEveryBlock) {
    constexpr u64 kBlocks = 40;
    std::minstd_rand random;
    std::array<bool, kBlocks> flags{};
    sim::Ranges ranges;
    for (int step = 0; step < 2000; ++step) {
        const u64 first = random() % kBlocks, end = std::min(first + 1 + random() % 9, kBlocks);
        const bool inserting = random() % 2;
        inserting ? ranges.insert({first, end}) : ranges.erase({first, end});
        std::fill(flags.begin() + first, flags.begin() + end, inserting);

        std::vector<sim::Range> expected;
        for (u64 block = 0; block < kBlocks; ++block) {
            if (!flags[block]) continue;
            // A range opens empty at the first set flag of a run and grows with each further one:
            // flags 3, 4 and 5 give {3, 6}. Touching ranges must therefore have merged.
            if (block == 0 || !flags[block - 1]) expected.push_back({block, block});
            ++expected.back().end;
        }
        ASSERT_EQ(ranges.list(), expected);
    }
}

}  // namespace
