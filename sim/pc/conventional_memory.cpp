/*
 * Hands out blocks of the simulated 640 KB and stops what goes astray. `block_end_` guards the
 * accesses that come through `at`, while AddressSanitizer's poison guards those through plain
 * pointers. `place` and `release` have to keep both in step with `blocks_`.
 */
#include "sim/pc/conventional_memory.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>

#include "platform/format.h"
#include "sim/bytes.h"
#include "sim/stop.h"

namespace sim {
namespace {

constexpr u32 kVectorTableSize = 0x400;
constexpr u32 kFirstVector = 0xF000FF53;
constexpr u32 kProgramStart = 0x10000;  // DOS lies below

}  // namespace

ConventionalMemory::ConventionalMemory(u32 heap_bytes) : heap_free_bytes_{heap_bytes} {
    ASAN_POISON_MEMORY_REGION(&ram_[kVectorTableSize], kSize - kVectorTableSize);
    // The vector table belongs to no block, so it is marked by hand, and before the fill, because
    // `at` would stop the machine otherwise.
    mark(0, kVectorTableSize, kVectorTableSize);
    std::ranges::fill(at(0, kVectorTableSize), 0);
    put_le(ram_, 0, 4, kFirstVector);
}

// The poison would outlast the object and trip whatever uses this storage next.
ConventionalMemory::~ConventionalMemory() { ASAN_UNPOISON_MEMORY_REGION(ram_.data(), kSize); }

void ConventionalMemory::mark(u32 address, u32 bytes, u32 end) {
    // A block of 20 bytes at 10000h marks two paragraphs with the end 10014h, so `at` still
    // refuses the rest of the second.
    std::fill_n(&block_end_[address / kParagraph], (bytes + kParagraph - 1) / kParagraph, end);
}

// The search goes on behind the last block placed, so that freed memory stays unowned for as long as
// possible and a late transfer into it is caught. A free paragraph follows every block.
void* ConventionalMemory::place(std::size_t bytes) {
    // Rounds up and adds the free paragraph: behind 20 bytes at 10000h the next block may start at
    // 10030h.
    const auto behind = [](u64 address, u64 size) {
        return (address + size + 2 * kParagraph - 1) / kParagraph * kParagraph;
    };
    // The second pass starts again at the bottom, for gaps that lie before `next_address_`.
    // `blocks_` is in order of address, so the first gap that is wide enough ends the search.
    for (u64 address : {std::max(next_address_, kProgramStart), kProgramStart}) {
        for (const auto& [start, size] : blocks_) {
            if (behind(address, bytes) <= start) break;
            address = std::max(address, behind(start, size));
        }
        if (behind(address, bytes) > kSize) continue;

        blocks_[address] = bytes;
        mark(address, bytes, address + bytes);
        next_address_ = behind(address, bytes);
        ASAN_UNPOISON_MEMORY_REGION(&ram_[address], bytes);
        std::fill_n(&ram_[address], bytes, 0);
        return &ram_[address];
    }
    return nullptr;
}

void* ConventionalMemory::allocate(std::size_t bytes) {
    void* const block = bytes <= heap_free_bytes_ ? place(bytes) : nullptr;
    if (block) heap_free_bytes_ -= bytes;
    return block;
}

void* ConventionalMemory::reserve(std::size_t bytes) {
    void* const block = place(bytes);
    if (!block) stop("the program does not fit in conventional memory");
    return block;
}

void ConventionalMemory::release(void* block) {
    const auto found = blocks_.find(address_of(block));
    if (found == blocks_.end()) stop("memory released that was not allocated");
    const auto [address, bytes] = *found;
    mark(address, bytes, 0);
    ASAN_POISON_MEMORY_REGION(block, bytes);
    heap_free_bytes_ += bytes;
    blocks_.erase(found);
}

u32 ConventionalMemory::address_of(const void* pointer) const {
    // A pointer below `ram_` wraps to a huge offset, so one comparison catches both sides.
    const auto offset =
        reinterpret_cast<std::uintptr_t>(pointer) - reinterpret_cast<std::uintptr_t>(ram_.data());
    if (offset >= kSize) stop("linear address taken of something outside conventional memory");
    return static_cast<u32>(offset);
}

void ConventionalMemory::stray(u32 address, std::size_t bytes) {
    stop(platform::format("transfer of %zu bytes at %05Xh is outside a live buffer", bytes, address));
}

}  // namespace sim
