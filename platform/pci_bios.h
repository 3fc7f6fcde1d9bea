// The PCI BIOS, INT 1Ah functions B1xxh. No value stands for a return with carry set.
#pragma once

#include <optional>

#include "platform/types.h"

namespace platform {

// The signature that the presence call leaves in DX.
std::optional<u16> pci_bios_present();

// The index-th function with these ids: bus in the high byte, device * 8 + function in the low one.
std::optional<u16> pci_find_device(u16 vendor, u16 device, u16 index);

std::optional<u8> pci_read8(u16 function, u8 offset);
std::optional<u16> pci_read16(u16 function, u8 offset);
void pci_write16(u16 function, u8 offset, u16 value);

}  // namespace platform
