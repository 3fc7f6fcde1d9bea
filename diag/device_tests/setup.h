// Which devices take part in an I/O test, and over which blocks.
#pragma once

#include "diag/device_tests/engine.h"

namespace diag {

// Every device of the type, over a few blocks.
TestSlots quick_test_slots(scsi::DeviceType type);

// The user picks the devices and types their ranges.
TestSlots pick_for_complete_test(scsi::DeviceType type, TestKind kind);

}  // namespace diag
