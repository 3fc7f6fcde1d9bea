/*
 * The host builds new flash contents piece by piece in the image memory, may read them back, and
 * then has them programmed as a whole. Nothing reaches the flash before that last step. Whether
 * flash_layout finds a layout for the board decides which of the two programming commands it
 * knows; the other gets kUnknownOpcode.
 */
#include "sim/firmware/upgrade.h"

#include <algorithm>

namespace sim {
namespace {

constexpr u16 kOutsideImageMemory = 0x0105;
constexpr u64 kProgrammingNs = 5 * kSecond;

std::optional<std::span<u8>> addressed_bytes(Controller& controller, const Command& command) {
    // Both are 64-bit so that the sum cannot wrap: offset 0xFFFFFFFF with count 2 stays above the
    // image size and is refused.
    const u64 count = get_le(command.bytes, 2, 2), offset = get_le(command.bytes, 4, 4);
    Bytes& image = controller.flash.image();
    if (offset + count > image.size()) return std::nullopt;
    return std::span{image}.subspan(offset, count);
}

// The image is read when the programming time ends, so bytes stored in the meantime are programmed
// too. The spared area is carried over from the old flash into a copy, which leaves the image as
// the host wrote it. An empty area spares nothing.
Reply program(Controller& controller, const Command& command, FlashArea spared) {
    controller.clock.after(kProgrammingNs, [&controller, command, spared] {
        Bytes& flash = controller.flash.contents();
        Bytes programmed = controller.flash.image();
        std::copy_n(&flash[spared.offset], spared.size, &programmed[spared.offset]);
        flash = std::move(programmed);
        controller.flash.commit();
        controller.finish(command, kOk);
    });
    return kLater;
}

}  // namespace

Reply load_image(Controller& controller, const Command& command) {
    const auto bytes = addressed_bytes(controller, command);
    if (!bytes) return kOutsideImageMemory;
    command.deliver(*bytes);
    return kOk;
}

Reply store_image(Controller& controller, const Command& command) {
    const auto bytes = addressed_bytes(controller, command);
    if (!bytes) return kOutsideImageMemory;
    std::ranges::copy(command.fetch(bytes->size()), bytes->begin());
    return kOk;
}

Reply program_eeprom(Controller& controller, const Command& command) {
    if (flash_layout(controller.description)) return kUnknownOpcode;
    return program(controller, command, {});
}

Reply flash_service(Controller& controller, const Command& command) {
    constexpr u8 kProgram = 1, kReadTable = 2, kWriteTable = 3;
    const auto layout = flash_layout(controller.description);
    if (!layout) return kUnknownOpcode;
    // A view into the image, not a copy: writing the table changes the image, and the flash
    // follows only with kProgram.
    const auto table = std::span{controller.flash.image()}.subspan(layout->table, kDescriptorTableSize);
    switch (command.bytes[2]) {
        case kProgram:
            // The boot block survives unless byte 3 is non-zero.
            return program(controller, command, command.bytes[3] ? FlashArea{} : layout->boot_block);
        case kReadTable: command.deliver(table); return kOk;
        case kWriteTable: std::ranges::copy(command.fetch(table.size()), table.begin()); return kOk;
        default: return kUnknownOpcode;
    }
}

}  // namespace sim
