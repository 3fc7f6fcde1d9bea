/*
 * Supplies ready-made descriptions of controllers and devices, so that a caller needs to name only
 * the kind. Controllers come from a table searched by attachment and device id, devices from a
 * switch on their type; both are returned by value for the caller to adjust.
 */
#include "sim/description.h"

#include <algorithm>

namespace sim {
namespace {

struct TypicalBoard {
    Attachment attach;
    u16 device_id;
    u32 board_id;
    FirmwareVersion firmware;
    Generation generation;
    u8 channels, targets;
    u32 flash_size;
    u8 scsi_capability;
};

using enum Attachment;
using enum Generation;

// The first row of an attachment stands for any device id without a row of its own.
// clang-format off
constexpr TypicalBoard kTypicalBoards[] = {
    {eisa,         0x70,   0x01020001, {2, 42},          older, 3, 7,  0x20000,  0x00},
    {mca,          0x7E51, 0x02060001, {2, 42},          older, 2, 7,  0x20000,  0x00},
    {pci_io,       0x02,   0x03020002, {3, 52, '0', 2},  newer, 3, 16, 0x40000,  0x00},
    {pci_io,       0x01,   0x03020001, {2, 73, '0', 1},  older, 3, 7,  0x20000,  0x00},
    {pci_memory,   0x10,   0x03020011, {4, 6, '0', 35},  newer, 2, 16, 0x80000,  0x04},
    {bridge,       0x20,   0x03020020, {5, 7, '0', 12},  newer, 3, 16, 0x100000, 0x0C},
    {bridge_blank, 0x20,   0x03020020, {5, 7, '0', 12},  newer, 3, 16, 0x100000, 0x0C},
    {scsi,         0,      0,          {1, 30},          older, 2, 7,  0x20000,  0x00},
    {serial,       0,      0,          {1, 30},          older, 2, 7,  0x20000,  0x00},
};
// clang-format on

}  // namespace

ControllerDescription typical_controller(Attachment attach, std::optional<u16> device_id) {
    // Without a device id no row matches, as an empty optional equals no number, and the fallback
    // below decides.
    auto board = std::ranges::find_if(kTypicalBoards, [&](const TypicalBoard& row) {
        return row.attach == attach && row.device_id == device_id;
    });
    // The result is dereferenced unchecked, so each attachment needs at least one row.
    if (board == std::end(kTypicalBoards))
        board = std::ranges::find(kTypicalBoards, attach, &TypicalBoard::attach);

    ControllerDescription controller;
    controller.attach = attach;
    // An EISA board derives its ports from the slot, and slot 0 would put them at 0x0C80.
    controller.slot = attach == eisa ? 1 : 0;
    // A requested id is kept even when the row is a fallback: pci_io with 0x55 takes its other
    // values from the row for 0x02.
    controller.device_id = device_id.value_or(board->device_id);
    controller.board_id = board->board_id;
    controller.firmware = board->firmware;
    controller.generation = board->generation;
    controller.channels = board->channels;
    controller.targets = board->targets;
    controller.flash_size = board->flash_size;
    controller.scsi_capability = board->scsi_capability;
    return controller;
}

DeviceDescription typical_device(DeviceType type) {
    const auto device = [type](const char* product, u32 blocks, u32 block_size) {
        return DeviceDescription{{}, type, blocks, block_size, "SIM", product, "1.0"};
    };
    switch (type) {
        // 4194304 blocks of 512 bytes make 2 GiB.
        case DeviceType::disk: return device("SIM DISK", 4194304, 512);
        case DeviceType::tape: return device("SIM TAPE", 16384, 512);
        case DeviceType::cdrom: return device("SIM CD-ROM", 330000, 2048);
        default: return device("SIM DEVICE", 0, 0);
    }
}

}  // namespace sim
