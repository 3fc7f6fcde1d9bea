// A configuration in the form of one generation. The bytes are the truth; whatever they hold, the
// accessors stay inside them.
#pragma once

#include "sim/bytes.h"
#include "sim/description.h"

namespace sim {

enum DeviceState : u8 { kDead = 0, kWriteOnly = 2, kOnline = 3, kOffline = 5, kStandby = 16 };
enum class DriveState : u8 { online = 3, critical = 4, offline = 0xFF };

struct DeviceEntry {
    bool present = false;
    u8 state = kDead;
    u32 blocks = 0;

    bool operator==(const DeviceEntry&) const = default;
};

struct Span {
    std::vector<Address> disks;
    u32 first_block, blocks;  // on each of the disks

    bool operator==(const Span&) const = default;
};

struct SystemDrive {
    u8 level;
    bool write_back, initialized;
    std::vector<Span> spans;

    bool redundant() const { return level != 0 && level != 7; }
    u64 usable_blocks() const;
    bool operator==(const SystemDrive&) const = default;
};

class Configuration {
public:
    explicit Configuration(Generation generation);  // empty

    unsigned max_drives() const;
    unsigned drive_count() const;
    SystemDrive drive(unsigned number) const;
    void set_drive(unsigned number, const SystemDrive& drive);  // the next free number adds one
    DriveState drive_state(unsigned number) const;              // follows from the states of its disks
    void derive_drive_states();                                 // writes them into the bytes

    // The older form has no entry for a target above 6: it reads as not present and cannot be set.
    DeviceEntry device(Address at) const;
    void set_device(Address at, const DeviceEntry& entry);
    Bytes device_record(Address at) const;

    Bytes bytes;

private:
    std::size_t drive_offset(unsigned number) const;
    std::optional<std::size_t> device_offset(Address at) const;

    bool newer_;
};

// The configuration that a controller comes with.
Configuration factory_configuration(const ControllerDescription& description);

}  // namespace sim
