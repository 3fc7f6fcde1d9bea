// The first 640 KB, and which parts of it the program owns. Nobody may touch the rest.
#pragma once

#include <array>
#include <cstddef>
#include <map>

#include "platform/types.h"

namespace sim {

class ConventionalMemory {
public:
    static constexpr u32 kSize = 640 * 1024;

    explicit ConventionalMemory(u32 heap_bytes);
    ~ConventionalMemory();

    void* allocate(std::size_t bytes);
    void* reserve(std::size_t bytes);
    void release(void* block);
    u32 address_of(const void* pointer) const;

    // Stops the machine unless all of the range lies in one live block.
    std::span<u8> at(u32 address, std::size_t bytes) {
        if (address >= kSize || address + bytes > block_end_[address / kParagraph]) [[unlikely]]
            stray(address, bytes);
        return {&ram_[address], bytes};
    }

private:
    static constexpr u32 kParagraph = 16;

    [[noreturn]] static void stray(u32 address, std::size_t bytes);
    void* place(std::size_t bytes);
    void mark(u32 address, u32 bytes, u32 end);

    alignas(kParagraph) std::array<u8, kSize> ram_;
    std::array<u32, kSize / kParagraph> block_end_{};  // of the live block at each paragraph, or 0
    std::map<u32, u32> blocks_;                        // address to size
    u32 heap_free_bytes_;
    u32 next_address_ = 0;
};

}  // namespace sim
