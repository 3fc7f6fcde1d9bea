// Access to all 4 GB of physical memory from a real-mode program. The registers of the memory-mapped
// boards and the flash window of the bridge lie far above 1 MB.
#pragma once

#include "platform/types.h"

namespace qelpg {

// Copies between linear addresses by dwords, then a word, then a byte; each is one bus access of that
// width. Leaves A20 as it found it, and the processor's interrupts unmasked.
void MoveMemory2HighMemArea(u32 source, u32 destination, u32 count);

// The configuration utility's revision: it leaves A20 on, and flushes the caches at every access.
namespace earlier {
void MoveMemory2HighMemArea(u32 source, u32 destination, u32 count);
}

}  // namespace qelpg
