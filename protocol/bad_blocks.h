// The bad block table: the reply of CMD_READBBT, and the result of a consistency check.
#pragma once

#include <algorithm>
#include <span>

#include "protocol/enquiry.h"

// From this firmware on block numbers have 32 bits, in commands and in the table; before, 26.
inline constexpr u16 kFirmwareWith32BitBlocks = firmware_version(2, 90);

struct BBT_ENTRY {
    le32 packed;  // low bits of the block number; bits 26 to 28 the system drive
    le16 blocks;
    u8 device, block_top;  // firmware with 32-bit block numbers only

    // The fields for drive and target are too narrow for numbers above 7.
    u8 sys_drive() const { return packed >> 26 & 7; }
    u8 channel() const { return device >> 4 & 7; }
    u8 target() const { return device & 7; }

    u32 block(u16 firmware) const {
        return firmware >= kFirmwareWith32BitBlocks ? u32{block_top} << 24 | (packed & 0x00FFFFFF)
                                                    : packed & 0x03FFFFFF;
    }
};
static_assert(sizeof(BBT_ENTRY) == 8);

enum BadBlockTableKind : u8 { kRebuildTable = 0, kWriteBackTable = 1 };

struct BadBlockTable {
    static constexpr std::size_t kCapacity = 100;

    le32 count;  // 0 for an empty table; only its low byte counts entries
    le32 reserved;
    std::array<BBT_ENTRY, kCapacity> entries;

    std::span<const BBT_ENTRY> listed() const {
        return std::span{entries}.first(std::min<std::size_t>(low_byte(count), kCapacity));
    }
};
static_assert(sizeof(BadBlockTable) == 808);
