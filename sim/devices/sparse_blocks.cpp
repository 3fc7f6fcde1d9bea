/*
 * Holds the contents as runs that do not overlap, in a map ordered by first block. read() clears
 * the target and then lays over it the runs that touch the range. write() goes block by block:
 * write_block() has cut_out() remove the block from whatever run holds it, then lengthens the run
 * before it or adds a new one.
 */
#include "sim/devices/sparse_blocks.h"

#include <algorithm>
#include <cstring>

namespace sim {

void SparseBlocks::read(u32 first, std::span<u8> into) const {
    std::memset(into.data(), 0, into.size());
    const u64 end = first + into.size() / block_size_;
    auto entry = runs_.upper_bound(first);
    // The run that starts at or before first may reach into the range, so the search steps back by
    // one.
    if (entry != runs_.begin()) --entry;
    for (; entry != runs_.end() && entry->first < end; ++entry) {
        const auto& [start, run] = *entry;
        const u64 from = std::max(start, first), to = std::min(u64{start} + run.blocks, end);
        if (from >= to) continue;
        const auto part = into.subspan((from - first) * block_size_, (to - from) * block_size_);
        if (run.data.empty()) {
            for (std::size_t at = 0; at < part.size(); at += 4) std::memcpy(&part[at], &run.pattern, 4);
        } else {
            std::ranges::copy(run.data, part.begin());
        }
    }
}

void SparseBlocks::write(u32 first, std::span<const u8> from) {
    for (u32 i = 0; i < from.size() / block_size_; ++i)
        write_block(first + i, from.subspan(i * block_size_, block_size_));
}

void SparseBlocks::write_block(u32 block, std::span<const u8> from) {
    cut_out(block);
    // Comparing the block with itself shifted by four bytes finds out whether all its dwords are
    // equal. Zeros count as a pattern too and are stored, so never_written() is false after them.
    if (std::memcmp(from.data(), from.data() + 4, from.size() - 4) != 0) {
        runs_[block] = {1, 0, Bytes(from.begin(), from.end())};
        return;
    }
    u32 pattern;
    std::memcpy(&pattern, from.data(), 4);
    const auto next = runs_.lower_bound(block);
    if (next != runs_.begin()) {
        auto& [start, run] = *std::prev(next);
        // Runs grow only at their end: equal blocks written in the order 10, 11, 12 make one run,
        // in the order 12, 11, 10 three.
        if (start + run.blocks == block && run.data.empty() && run.pattern == pattern) {
            ++run.blocks;
            return;
        }
    }
    runs_.insert(next, {block, {1, pattern, {}}});
}

void SparseBlocks::cut_out(u32 block) {
    auto entry = runs_.upper_bound(block);
    if (entry == runs_.begin()) return;
    auto& [start, run] = *--entry;
    const u32 before = block - start;
    if (before >= run.blocks) return;
    // Cutting block 12 out of a run from 10 to 14 leaves 10 to 11 and adds 13 to 14. A run with
    // data has one block, so no data needs splitting.
    if (const u32 after = run.blocks - before - 1) runs_[block + 1] = {after, run.pattern, {}};
    run.blocks = before;
    if (before == 0) runs_.erase(entry);
}

}  // namespace sim
