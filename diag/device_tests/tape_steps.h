// The steps of a tape test: write, read back, erase and find the tape blank, with a rewind around each.
#pragma once

#include "diag/device_tests/slots.h"

namespace diag {

void tape_rewind(DeviceTestSlot& slot);
void tape_rewind_done(DeviceTestSlot& slot);
void tape_write_82(DeviceTestSlot& slot);
void tape_write_done_83(DeviceTestSlot& slot);
void tape_read_86(DeviceTestSlot& slot);  // also of the erased tape
void tape_read_done_87(DeviceTestSlot& slot);
void tape_erase_8A(DeviceTestSlot& slot);
void tape_erase_done_8B(DeviceTestSlot& slot);
void tape_verify_done_8F(DeviceTestSlot& slot);

}  // namespace diag
