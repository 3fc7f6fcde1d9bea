// Starting the device at a position, and finding out what it is.
#pragma once

#include "platform/types.h"
#include "protocol/device.h"

namespace config {

struct StartResult {
    bool accepted;  // the controller has put the device into the state asked for
    bool present;   // and whether or not it has, a device answers there

    bool succeeded() const { return accepted && present; }
};

// Both fill in dev_info and scan_state, but not the usable size. The first gives a disk time to spin up.
StartResult start_device(int position, u8 state);
StartResult start_device_once(int position, u8 state);

// A state as the configuration form in use wants it in a start.
u8 start_state(DeviceState state);

// False also for a disk with another block length.
bool scsi_read_capacity(int position);

}  // namespace config
