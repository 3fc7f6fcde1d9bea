#include "upgrade/files/flash_map.h"

#include <algorithm>

#include "platform/console.h"
#include "protocol/registers.h"
#include "upgrade/console/ends.h"

namespace upgrade {
namespace {

// clang-format off
constexpr FlashMapRecTag Q470MapInfo[] = {
    {kBcu,             0x28000, 0x00000},
    {kBios,            0x08000, 0x28000},
    {kFirmware,        0x38000, 0x30000},
    {kDiagnostics,     0x11C00, 0x68000},
    {kDescriptorArea,  0x00400, 0x79C00},
    {kFixedArea,       0x04000, 0x7A000},
    {kBootBlock,       0x04000, 0x7C000},
    {kBiosAndFirmware, 0x40000, 0x28000},
};

constexpr FlashMapRecTag Q4410MapInfo[] = {
    {kBios,            0x0FC00, 0x00000},
    {kDescriptorArea,  0x00400, 0x0FC00},
    {kBootBlock,       0x10000, 0x10000},
    {kFixedArea,       0x10000, 0x20000},
    {kDiagnostics,     0x10000, 0x30000},
    {kFirmware,        0x40000, 0x40000},
    {kBcu,             0x28000, 0x80000},
};
// clang-format on

}  // namespace

std::span<const FlashMapRecTag> flash_map(u16 PciDevId) {
    if (board_family(PciDevId) == pci::kMemoryBoard) return Q470MapInfo;
    return Q4410MapInfo;
}

const FlashMapRecTag* find_in_flash_map(u16 PciDevId, u8 Type) {
    const auto map = flash_map(PciDevId);
    const auto row = std::ranges::find(map, Type, &FlashMapRecTag::Type);
    return row == map.end() ? nullptr : &*row;
}

const FlashMapRecTag& GetFlashMapIndex(u16 PciDevId, u8 Type) {
    if (const FlashMapRecTag* const row = find_in_flash_map(PciDevId, Type)) return *row;
    platform::print("Wrong type of image\n");
    platform::exit(kExitFailed);
}

}  // namespace upgrade
