// What the tests write: a block number over and over, low byte first.
#pragma once

#include <algorithm>
#include <span>

#include "platform/types.h"
#include "protocol/integers.h"

namespace diag {

inline void fill_pattern(std::span<u8> buffer, le32 block) {
    std::size_t filled = std::min(sizeof block, buffer.size());
    std::copy_n(bytes_of(block).begin(), filled, buffer.begin());
    for (; filled < buffer.size(); filled *= 2)
        std::copy_n(buffer.begin(), std::min(filled, buffer.size() - filled), &buffer[filled]);
}

}  // namespace diag
