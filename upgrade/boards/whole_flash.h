// A file that is an image of a whole flash, descriptor table and all.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "upgrade/boards/descriptor_table.h"

namespace upgrade {

inline constexpr u32 kSmallestWholeFlash = 0x80000;

// Where the current controller may keep the flash that its table describes: a memory-mapped board with
// a larger chip uses the top of it. A memory board in recovery does not report its chip, so its own table
// must show which; where it shows one or the other not alone, every place that a chip of its kind allows.
std::vector<u32> possible_bases(const SYSFLASHDESCRIPTORTBL& board_table);

// Where the current controller keeps its table in the image memory, with its flash kept from there.
Area table_area(u32 base);

// Only a working board of either kind has its boot block programmed, and only when one is stored; every
// other runs on the one that it has.
bool programs_boot_blocks();

// The boot block is all that a board in recovery has left, so it is never put at risk. Says so.
bool spares_boot_block();

// The place that the program command leaves as the flash holds it when it programs no boot block: where
// the flash map puts the boot block, in the flash kept from base. Whatever a table says of the boot block,
// at that place, elsewhere, with no size or not at all, nothing else stored there would reach the flash.
SYSIMAGEDESCRIPTORTBL spared_place(u32 base);

// Into the current controller's image memory. False if the file does not suit the controller; a failed
// command ends the run.
[[nodiscard]] bool StoreFullImage(const std::string& SrcFile, u64 fileSize);

}  // namespace upgrade
