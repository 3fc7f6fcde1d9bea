// Integers as the controller stores them: little-endian and at any alignment, so that a record
// built from them has no padding and is its own wire format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

template <typename T>
class LittleEndian {
public:
    LittleEndian() = default;
    constexpr LittleEndian(T value) : bytes_{} {
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_[i] = static_cast<u8>(value >> 8 * i);
    }

    constexpr operator T() const {
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(T{bytes_[i]} << 8 * i);
        return value;
    }

private:
    std::array<u8, sizeof(T)> bytes_;
};

using le16 = LittleEndian<u16>;
using le32 = LittleEndian<u32>;

constexpr u8 low_byte(u32 value) { return static_cast<u8>(value); }
constexpr u8 high_byte(u16 value) { return static_cast<u8>(value >> 8); }
constexpr u16 make_word(u8 high, u8 low) { return static_cast<u16>(high << 8 | low); }
