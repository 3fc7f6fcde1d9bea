// PCI configuration space, and the addresses that the BIOS hands out at power-on.
#pragma once

#include <array>
#include <map>
#include <optional>

#include "platform/types.h"
#include "sim/pc/bus.h"

namespace sim {

using PciConfigSpace = std::array<u8, 256>;

class PciBus {
public:
    // A new function with these ids, in the next free device position of that bus.
    PciConfigSpace& add_function(u8 bus, u16 vendor, u16 device);
    u16 assign_ports();   // 128 of them
    u32 assign_memory();  // 1 MB, at an address that needs A20

    std::optional<u16> find(u16 vendor, u16 device, u16 index) const;
    PciConfigSpace* function(u16 position);

    // Sees every configuration access through the BIOS; the address is position << 8 | offset.
    std::function<void(const BusAccess&)> probe;

private:
    std::map<u16, PciConfigSpace> functions_;  // by bus, device and function number
    unsigned port_blocks_ = 0, memory_blocks_ = 0;
};

}  // namespace sim
