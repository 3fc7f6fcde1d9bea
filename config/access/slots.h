// Commands left outstanding. A slot's index is its command's identifier, so a status finds its way back.
#pragma once

#include <array>

#include "protocol/command.h"

namespace config {

inline constexpr u8 kNoIdReturned = 0x99;

struct CMD_SLOT {
    MBXCMD command{};
    u8 returned_id = 0;
    Status status = kSuccess;
    bool done = true;  // every operation waits for its slots before it ends
};

inline constexpr int kCommandSlots = 42;
extern std::array<CMD_SLOT, kCommandSlots> cmd_slots;

// These make a slot outstanding; the caller posts it.
void arm_slot(int slot, MBXCMD command);

// A read or write of a system drive, in the form that the current controller's firmware knows.
enum class BlockAccess { read, write };
void fill_slot(int slot, BlockAccess access, u8 drive, u32 first_block, u8 blocks, u32 address);

void file_status(u8 id, Status status);

}  // namespace config
