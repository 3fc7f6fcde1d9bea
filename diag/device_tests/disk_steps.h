// The steps of a disk or CD-ROM test. They walk the range in chunks, and retry a chunk that fails block
// by block. What is read is not compared: a block is bad when its own command fails.
#pragma once

#include "diag/device_tests/slots.h"

namespace diag {

inline constexpr u32 kQuickTestBlocks = 4;

void disk_save_A0(DeviceTestSlot& slot);
void disk_save_done_A1(DeviceTestSlot& slot);
void disk_write_A2(DeviceTestSlot& slot);
void disk_write_done_A3(DeviceTestSlot& slot);
void disk_write1_A4(DeviceTestSlot& slot);
void disk_write1_done_A5(DeviceTestSlot& slot);
void disk_read_A7(DeviceTestSlot& slot);
void disk_read_done_A8(DeviceTestSlot& slot);
void disk_read1_A9(DeviceTestSlot& slot);
void disk_read1_done_AA(DeviceTestSlot& slot);
void disk_restore_AB(DeviceTestSlot& slot);
void disk_restore_done_AC(DeviceTestSlot& slot);

// Ends any test, except that a quick test which has saved its blocks goes on to put them back.
void cut_short(DeviceTestSlot& slot);

}  // namespace diag
