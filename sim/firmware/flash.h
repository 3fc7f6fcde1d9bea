// A controller's flash, and the image memory in which its next contents are put together. Neither is
// built until something asks for it.
#pragma once

#include <optional>

#include "sim/description.h"
#include "sim/firmware/nvram.h"

namespace sim {

inline constexpr u8 kErased = 0xFF;
inline constexpr u32 kDescriptorTableSize = 352;

struct FlashArea {
    u32 offset, size;
};

// Where a board with a descriptor table has things.
struct FlashLayout {
    FlashArea boot_block, firmware, bios, bcu, diagnostics;
    u32 table;
};

std::optional<FlashLayout> flash_layout(const ControllerDescription& board);

// The board as it starts from what its flash now holds: with the version of that firmware, and out of
// recovery, or no longer blank, once it has what it lacked.
ControllerDescription as_flashed(ControllerDescription board, const Nvram& nvram);

class Flash {
public:
    Flash(const ControllerDescription& board, Nvram& nvram) : board_{board}, nvram_{nvram} {}

    Bytes& contents();
    void commit();

    Bytes& image();

private:
    const ControllerDescription& board_;
    Nvram& nvram_;
    Bytes contents_, image_;
};

}  // namespace sim
