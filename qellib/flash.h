// Driving a board's flash chip from the host, through the DoreRazava bridge. Every routine leaves the
// chip showing its contents.
#pragma once

#include "platform/types.h"

namespace qellib {

// Physical addresses: the bridge's registers, and the window in which it shows the flash.
struct FlashChip {
    u32 ControlReg, FlashBase;
};

enum class FlashResult : unsigned { success = 0, voltage_low = 1, failed = 2 };

// Erases the block that holds the offset.
[[nodiscard]] FlashResult Erase08BitsFlashBlock(FlashChip chip, u32 Offset);

// The range must have been erased. Prints its progress.
[[nodiscard]] FlashResult Program08BitsFlashBlock(FlashChip chip, u32 FlashOff, std::span<const u8> bytes);

// Whole dwords, into conventional memory.
void Read08BitsFlashBlock(FlashChip chip, u32 FlashOff, std::span<u8> into);

}  // namespace qellib
