// A file that is an image of a whole flash, descriptor table and all.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"
#include "upgrade/boards/descriptor_table.h"

namespace upgrade {

inline constexpr u32 kSmallestWholeFlash = 0x80000;

// A memory-mapped board with a larger chip uses the top of it, for the image and the table in it.
u32 image_base();

// Where the current controller keeps its table in the image memory.
Area table_area();

// The boot block is all that a board in recovery has left, so it is never put at risk. Says so.
bool spares_boot_block();

// On a board in recovery, the boot block that stays whatever is stored: as the board's table describes it,
// or, where that lists none, where the flash map puts it. Nothing on any other board.
std::optional<SYSIMAGEDESCRIPTORTBL> kept_boot_block(const SYSFLASHDESCRIPTORTBL& board_table);

// Into the current controller's image memory. False if the file does not suit the controller; a failed
// command ends the run.
[[nodiscard]] bool StoreFullImage(const std::string& SrcFile, u64 fileSize);

}  // namespace upgrade
