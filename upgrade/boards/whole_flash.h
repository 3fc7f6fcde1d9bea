// A file that is an image of a whole flash, descriptor table and all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "upgrade/boards/descriptor_table.h"

namespace upgrade {

inline constexpr u32 kSmallestWholeFlash = 0x80000;

// Where the current controller may keep the flash that its table describes: a memory-mapped board with
// a larger chip uses the top of it. A memory board in recovery does not report its chip, so its own table
// must show which; where it does not, every place that a chip of its kind allows.
std::vector<u32> possible_bases(const SYSFLASHDESCRIPTORTBL& board_table);

// Where the current controller keeps its table in the image memory, with its flash kept from there.
Area table_area(u32 base);

// The boot block is all that a board in recovery has left, so it is never put at risk. Says so.
bool spares_boot_block();

// The boot block that stays whatever is stored. A board in recovery keeps its own: as the board's table
// describes it, or, where that lists none, where the flash map puts it in the flash kept from there. On
// any other board a whole-flash image programs the boot block, and so does an upgrade of components that
// stores one; storing one needs its place in the board's table, so where that lists none, the place that
// the flash map gives it stays as it is. Nothing where the board's table lists it and it may be stored.
enum class Storing { components, whole_flash };
std::optional<SYSIMAGEDESCRIPTORTBL> kept_boot_block(const SYSFLASHDESCRIPTORTBL& board_table, u32 base,
                                                     Storing storing);

// Into the current controller's image memory. False if the file does not suit the controller; a failed
// command ends the run.
[[nodiscard]] bool StoreFullImage(const std::string& SrcFile, u64 fileSize);

}  // namespace upgrade
