#include "qellib/bfl.h"

#include "platform/console.h"
#include "platform/pci_bios.h"
#include "protocol/registers.h"

namespace qellib {
namespace {

bool VerifyPciBiosExistence() { return platform::pci_bios_present().has_value(); }

bool bus_has_blank_function(u8 bus) {
    for (u16 index = 0; const auto found = FindPciDevice(pci::kBlankVendor, pci::kBlankDevice, index);
         ++index)
        if (found->BusNo == bus) return true;
    return false;
}

// The next blank board from the DeviceNo-th bridge on; DeviceNo moves behind it. A working controller may
// share its bus with a blank board, and must never be taken for one.
std::optional<PCI_INFO> FindDoreRazava(u16& DeviceNo) {
    while (const auto bridge = FindPciDevice(pci::kBridgeVendor, pci::kBridgeDevice, DeviceNo++))
        if (!controller_behind(*bridge) && bus_has_blank_function(bridge->BusNo)) return bridge;
    return std::nullopt;
}

}  // namespace

std::vector<PCI_INFO> InitAllBlankTqel(int MaxBlankTqel, int TotalQel) {
    std::vector<PCI_INFO> boards;
    if (!VerifyPciBiosExistence()) {
        platform::print("\nNo PCI Bios.");
        return boards;
    }
    u16 next_bridge = 0;
    while (std::ssize(boards) < MaxBlankTqel) {
        const auto bridge = FindDoreRazava(next_bridge);
        if (!bridge) break;
        platform::print("\nController #%d : QEL2238P (Blank Flash)",
                        TotalQel + static_cast<int>(boards.size()));
        boards.push_back(*bridge);
    }
    return boards;
}

}  // namespace qellib
