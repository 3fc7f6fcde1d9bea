// Services of the system BIOS.
#pragma once

#include "platform/types.h"

namespace platform {

// INT 15h function 87h, with the linear address of its table of six descriptors. False on carry.
[[nodiscard]] bool block_move(u32 table, u16 words);

// INT 10h functions 0Fh and 00h. Setting a mode clears the screen.
u8 video_mode();
void set_video_mode(u8 mode);

// INT 13h function 02h for cylinder 0, head 0, sector 1 of floppy drive 0 (A:) or 1 (B:).
[[nodiscard]] bool read_boot_sector(u8 drive, std::span<u8, 512> sector);

}  // namespace platform
