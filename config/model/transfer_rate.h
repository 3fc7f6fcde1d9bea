// The SCSI transfer rate of a channel, as its byte in the parameter block codes it.
#pragma once

#include "platform/types.h"

namespace config {

// For the current controller: what a code means depends on the rates that the board can do.
// 0 stands for asynchronous transfers.
int transfer_rate_mhz(u8 chan_xfer);
u8 next_transfer_rate(u8 chan_xfer);

}  // namespace config
