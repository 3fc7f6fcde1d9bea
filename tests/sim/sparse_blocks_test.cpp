/*
 * Sends random writes to a SparseBlocks and to a zero-filled array alike, and requires each read
 * to match the array, so that blocks not yet written must read as zeros.
 */
#include "sim/devices/sparse_blocks.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(SparseBlocks, ReadsBackLikeAPlainArray) {
    constexpr u32 kBlockSize = 8, kBlocks = 40;
    sim::SparseBlocks sparse{kBlockSize};
    sim::Bytes plain(kBlocks * kBlockSize);
    std::minstd_rand random{1};
    for (int round = 0; round < 2000; ++round) {
        const u32 first = random() % kBlocks, blocks = 1 + random() % (kBlocks - first);
        const auto part = std::span{plain}.subspan(first * kBlockSize, blocks * kBlockSize);
        if (const u32 kind = random() % 4; kind == 0) {
            // The filler shows up any block that the read leaves untouched, which a zeroed buffer
            // would hide.
            sim::Bytes read(part.size(), 0xEE);
            sparse.read(first, read);
            ASSERT_TRUE(std::ranges::equal(read, part)) << "round " << round;
        } else {
            for (u8& byte : part) byte = static_cast<u8>(kind == 1 ? random() : kind);
            sparse.write(first, part);
        }
    }
}

}  // namespace
