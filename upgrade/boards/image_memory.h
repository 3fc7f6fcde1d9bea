// The current controller's image memory, in which the next contents of its flash are put together. The
// flash itself changes only at a program command.
#pragma once

#include "platform/types.h"

namespace upgrade {

inline constexpr u32 kLargestCopy = 0xFFFF;

// One command each, for at most kLargestCopy bytes of conventional memory.
[[nodiscard]] bool load_image(u32 qel_offset, std::span<u8> bytes);
[[nodiscard]] bool store_piece(u32 qel_offset, std::span<const u8> bytes);

// Any length, the first piece first, as the boards with a descriptor table take it.
[[nodiscard]] bool store_ascending(u32 qel_offset, std::span<const u8> bytes);

}  // namespace upgrade
