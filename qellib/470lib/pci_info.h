// A PCI function with its base addresses, through the PCI BIOS.
#pragma once

#include <optional>

#include "platform/types.h"

namespace qellib {

struct PCI_INFO {
    u32 MemoryBaseAddr0, MemoryBaseAddr1, IoBaseAddr;
    u8 BusNo, DeviceNo, FunctionNo;

    u16 position() const { return static_cast<u16>(BusNo << 8 | DeviceNo << 3 | FunctionNo); }
};

// The DeviceNo-th function with these ids.
std::optional<PCI_INFO> FindPciDevice(u16 VendorId, u16 DeviceId, u16 DeviceNo);

u16 Read16BitPciConfigValue(const PCI_INFO& PciInfo, u8 RegNo);  // all ones on failure
u32 Read32BitPciConfigValue(const PCI_INFO& PciInfo, u8 RegNo);  // 0 on failure
void Write32BitPciConfigValue(const PCI_INFO& PciInfo, u8 RegNo, u32 Value);

// The subsystem id of a bridge that is one of our controllers; its firmware or boot block sets it.
std::optional<u16> controller_behind(const PCI_INFO& bridge);

}  // namespace qellib
