// The simulator reads and writes records by offsets of its own, never through the programs' structs:
// a mistake in those must fail a test, not cancel out.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"

namespace sim {

using Bytes = std::vector<u8>;

inline u32 get_le(std::span<const u8> bytes, std::size_t offset, unsigned width) {
    u32 value = 0;
    for (unsigned i = 0; i < width; ++i) value |= u32{bytes[offset + i]} << 8 * i;
    return value;
}

inline void put_le(std::span<u8> bytes, std::size_t offset, unsigned width, u32 value) {
    for (unsigned i = 0; i < width; ++i) bytes[offset + i] = static_cast<u8>(value >> 8 * i);
}

inline u32 get_be(std::span<const u8> bytes, std::size_t offset, unsigned width) {
    u32 value = 0;
    for (unsigned i = 0; i < width; ++i) value = value << 8 | bytes[offset + i];
    return value;
}

inline void put_be(std::span<u8> bytes, std::size_t offset, unsigned width, u32 value) {
    for (unsigned i = 0; i < width; ++i) bytes[offset + i] = static_cast<u8>(value >> 8 * (width - 1 - i));
}

}  // namespace sim
