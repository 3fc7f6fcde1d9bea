// The contents of a disk. Blocks never written are zero and cost nothing; a run of blocks filled with
// one repeated dword, as a destructive test writes them, costs the same whatever its length.
#pragma once

#include <map>

#include "sim/bytes.h"

namespace sim {

class SparseBlocks {
public:
    explicit SparseBlocks(u32 block_size) : block_size_{block_size} {}

    // Whole blocks, as many as the span holds.
    void read(u32 first, std::span<u8> into) const;
    void write(u32 first, std::span<const u8> from);

    bool never_written() const { return runs_.empty(); }

private:
    struct Run {
        u32 blocks;
        u32 pattern;
        Bytes data;  // of a single block that is no pattern
    };
    void write_block(u32 block, std::span<const u8> from);
    void cut_out(u32 block);

    u32 block_size_;
    std::map<u32, Run> runs_;  // by first block
};

}  // namespace sim
