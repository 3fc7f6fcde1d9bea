#include "qellib/470lib/pci_info.h"

#include "platform/pci_bios.h"
#include "protocol/registers.h"

namespace qellib {

using namespace platform;

std::optional<PCI_INFO> FindPciDevice(u16 VendorId, u16 DeviceId, u16 DeviceNo) {
    constexpr u32 kBaseFlags = 0x0F;
    const auto position = pci_find_device(VendorId, DeviceId, DeviceNo);
    if (!position) return std::nullopt;

    PCI_INFO info{.BusNo = high_byte(*position),
                  .DeviceNo = low_byte(low_byte(*position) >> 3),
                  .FunctionNo = low_byte(*position & 7)};
    for (const u8 base_register : {pci::kBase0, pci::kBase1, pci::kBase2}) {
        const u32 base = Read32BitPciConfigValue(info, base_register);
        u32& next_memory_base = info.MemoryBaseAddr0 == 0 ? info.MemoryBaseAddr0 : info.MemoryBaseAddr1;
        (base & pci::kBaseIsIo ? info.IoBaseAddr : next_memory_base) = base & ~kBaseFlags;
    }
    return info;
}

u16 Read16BitPciConfigValue(const PCI_INFO& PciInfo, u8 RegNo) {
    return pci_read16(PciInfo.position(), RegNo).value_or(0xFFFF);
}

u32 Read32BitPciConfigValue(const PCI_INFO& PciInfo, u8 RegNo) {
    const u32 high = pci_read16(PciInfo.position(), RegNo + 2).value_or(0);
    const auto low = pci_read16(PciInfo.position(), RegNo);
    return low ? high << 16 | *low : 0;
}

void Write32BitPciConfigValue(const PCI_INFO& PciInfo, u8 RegNo, u32 Value) {
    pci_write16(PciInfo.position(), RegNo, static_cast<u16>(Value));
    pci_write16(PciInfo.position(), RegNo + 2, static_cast<u16>(Value >> 16));
}

std::optional<u16> controller_behind(const PCI_INFO& bridge) {
    if (Read16BitPciConfigValue(bridge, pci::kSubsystemVendor) != pci::kTarlo) return std::nullopt;
    const u16 id = Read16BitPciConfigValue(bridge, pci::kSubsystemId);
    if (id != pci::kBridgeBoard && id != pci::kBridgeBoardInRecovery) return std::nullopt;
    return id;
}

}  // namespace qellib
