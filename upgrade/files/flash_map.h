// Where the components lie in the flash of a board with a descriptor table.
#pragma once

#include "platform/types.h"
#include "protocol/flash.h"

namespace upgrade {

struct FlashMapRecTag {
    ComponentType Type;
    u32 Size, Offset;
};

// The device id of a working board; in recovery the same board has bit 0 set.
constexpr u16 board_family(u16 PciDevId) { return PciDevId & 0xFE; }

std::span<const FlashMapRecTag> flash_map(u16 PciDevId);

// For a type that the map lacks, the first gives null and the second ends the run.
const FlashMapRecTag* find_in_flash_map(u16 PciDevId, u8 Type);
const FlashMapRecTag& GetFlashMapIndex(u16 PciDevId, u8 Type);

}  // namespace upgrade
