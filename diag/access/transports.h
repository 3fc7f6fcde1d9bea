// The mailbox handshake and the interrupt switch of each kind of board.
#pragma once

#include "diag/access/controller_table.h"

namespace diag {

extern const CtrlMethods kEisaMethods, kMicroChannelMethods, kPciIoMethods, kPciMemoryMethods, kBridgeMethods;

// Only the PCI boards with I/O ports have a reset, and it takes over a minute. Others are left alone.
void reset_qel(const CLTR& c);

}  // namespace diag
