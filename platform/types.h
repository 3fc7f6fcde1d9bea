#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

// The bytes of a record that is its own wire or file format.
template <typename T>
requires std::has_unique_object_representations_v<T>
auto bytes_of(T& record) {
    using Byte = std::conditional_t<std::is_const_v<T>, const u8, u8>;
    return std::span<Byte, sizeof(T)>{reinterpret_cast<Byte*>(&record), sizeof(T)};
}

// The record that some bytes begin with; there must be enough of them.
template <typename T>
T record_from(std::span<const u8> bytes) {
    T record;
    std::ranges::copy(bytes.first(sizeof record), bytes_of(record).begin());
    return record;
}
