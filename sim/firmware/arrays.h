// The commands that read, write and describe system drives, and the tables of their bad blocks.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

inline constexpr u16 kDiskIsDead = 0x0002;
inline constexpr u16 kNoSuchDrive = 0x0105;

Reply transfer_blocks(Controller& controller, const Command& command);  // either way, in either form
Reply drive_information(Controller& controller, const Command& command);
Reply read_bad_block_table(Controller& controller, const Command& command);
Reply read_bad_data_table(Controller& controller, const Command& command);

// Makes the rebuild table the list of that drive's inconsistent ranges.
void list_inconsistent_ranges(Controller& controller, unsigned drive);
Bytes bad_block_table(const Controller& controller, BadBlockTable which);

}  // namespace sim
