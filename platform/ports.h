// The processor's I/O ports.
#pragma once

#include "platform/types.h"

namespace platform {

u8 in8(u16 port);
u16 in16(u16 port);
void out8(u16 port, u8 value);

}  // namespace platform
