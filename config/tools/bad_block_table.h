// The controller's bad block tables, on the screen and in a file.
#pragma once

#include "protocol/bad_blocks.h"
#include "screen/window.h"

namespace config {

inline constexpr const char* kTableReadError = "Error in reading bad block table from adapter.";
inline constexpr const char* kEndOfTable = "End of Bad Block Table. Press any key to continue.";

// The frame of any list of bad blocks, and the window inside it that takes the lines.
screen::Window open_block_list(std::string_view title, std::string_view heading);
screen::Window open_block_lines();

// Reads the table and shows it; unless it is empty, then offers to save it.
void show_bbt(BadBlockTableKind which);

void bbt_menu();

}  // namespace config
