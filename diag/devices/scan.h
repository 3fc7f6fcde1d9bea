// What is connected to the controller under test.
#pragma once

#include <string>
#include <vector>

#include "diag/access/pass_thru.h"

namespace diag {

// Beside the SCSI device types.
inline constexpr u8 kInitiator = 30;  // the controller itself
inline constexpr u8 kNothing = 31;

inline constexpr u16 kVariableLength = 1;  // the block size of a tape with records of any length

struct DEV_INFO {
    u8 type = kNothing;       // a disk, a tape, a CD-ROM or the controller; others cannot be tested
    u32 usable_capacity = 0;  // blocks; a tape has none
    u16 block_size = 0;
    std::string vendor, product, revision;

    bool present() const { return type != kNothing; }
    u32 size_mb() const { return static_cast<u32>(std::uint64_t{usable_capacity} * block_size >> 20); }
};

// Also writes the device information file. Stops the program if the stored configuration is damaged.
void scan_devices();

// As the last scan found them.
const DEV_INFO& device_at(Position at);
std::vector<Position> devices_of_type(scsi::DeviceType type);

const char* dev_type_name(u8 type);

}  // namespace diag
