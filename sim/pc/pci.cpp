/*
 * Keeps the configuration space of each PCI function in a map, and hands out ports and memory by
 * counting blocks. The map's key is the position, so `find` meets the functions in order of bus
 * and device.
 */
#include "sim/pc/pci.h"

#include "sim/bytes.h"
#include "sim/stop.h"

namespace sim {
namespace {

constexpr unsigned kDevicesPerBus = 32;
constexpr std::size_t kVendorId = 0x00, kDeviceId = 0x02, kInterruptLine = 0x3C;
constexpr u8 kSharedIrq = 11;

}  // namespace

PciConfigSpace& PciBus::add_function(u8 bus, u16 vendor, u16 device) {
    for (unsigned number = 1; number < kDevicesPerBus; ++number) {  // device 0 is the host bridge
        // An occupied position is left as it is; a new space starts zeroed. Device 2 on bus 1 is
        // at 0110h.
        const auto [entry, added] = functions_.try_emplace(static_cast<u16>(bus << 8 | number << 3));
        if (!added) continue;
        PciConfigSpace& space = entry->second;
        put_le(space, kVendorId, 2, vendor);
        put_le(space, kDeviceId, 2, device);
        space[kInterruptLine] = kSharedIrq;
        return space;
    }
    stop("too many boards on one PCI bus");
}

// The lower half of each 4 KB, which neither an EISA nor a Micro Channel board decodes.
u16 PciBus::assign_ports() {
    const unsigned block = port_blocks_++;
    // Block 15 is at 8780h, and block 16 at 9000h.
    return static_cast<u16>(0x8000 + block / 16 * 0x1000 + block % 16 * 0x80);
}

// Steps of 2 MB keep bit 20 set in each address.
u32 PciBus::assign_memory() { return 0xE0100000 + 0x200000 * memory_blocks_++; }

std::optional<u16> PciBus::find(u16 vendor, u16 device, u16 index) const {
    // `index` counts down on matches only, so 1 means the second match.
    for (const auto& [position, space] : functions_)
        if (get_le(space, kVendorId, 2) == vendor && get_le(space, kDeviceId, 2) == device && index-- == 0)
            return position;
    return std::nullopt;
}

PciConfigSpace* PciBus::function(u16 position) {
    const auto found = functions_.find(position);
    return found == functions_.end() ? nullptr : &found->second;
}

}  // namespace sim
