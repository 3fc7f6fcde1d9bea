/*
 * Gives the host a memory window onto a flash chip behind a PCI bridge. The host first maps the
 * window as expansion ROM; then it reads bytes straight from the chip, or picks a byte lane in the
 * register block and writes through the window. Any access out of that order stops the simulation.
 */
#include "sim/boards/blank_bridge.h"

#include "sim/boards/flash_chip.h"
#include "sim/stop.h"

namespace sim {
namespace {

constexpr u32 kWindowSize = 0x100000;
constexpr std::size_t kBase0 = 0x10, kBase1 = 0x14, kBase2 = 0x18, kExpansionRom = 0x30;
constexpr u32 kIoSpace = 1, kRomEnable = 1;

// The only one of the bridge's registers that means anything without firmware.
class ByteLaneRegister final : public BusDevice {
public:
    u32 lane = 0;

private:
    u32 read(u32 offset, unsigned) override { no_register("the blank bridge", "read", offset); }

    void write(u32 offset, unsigned width, u32 value) override {
        // Just one register can be written, as a full 32-bit word, and its two low bits are kept
        // as the lane.
        if (offset != 0x68 || width != 4) no_register("the blank bridge", "write", offset);
        lane = value & 3;
    }
};

// As a device on the bus, this is the flash window.
class BlankBridgeBoard final : public Board, public BusDevice {
public:
    BlankBridgeBoard(Pc& pc, Controller& controller)
        : space_{pc.pci.add_function(controller.description.slot, 0x1011, 0x1065)},
          window_{pc.pci.assign_memory()},
          chip_{controller} {
        pc.pci.add_function(controller.description.slot, 0x1065, 0xBA55);
        const u32 registers = pc.pci.assign_memory();
        put_le(space_, kBase0, 4, registers);
        put_le(space_, kBase1, 4, pc.pci.assign_ports() | kIoSpace);
        put_le(space_, kBase2, 4, window_);
        pc.memory.attach(registers, 0x80, registers_);
        pc.memory.attach(window_, kWindowSize, *this);
    }

private:
    void check_access(u32 offset, unsigned width) const {
        // Tested on every access, so the host has to keep both the window's address and the enable
        // bit in the register while it uses the flash.
        if (get_le(space_, kExpansionRom, 4) != (window_ | kRomEnable))
            stop("flash window used before it was mapped as the expansion ROM");
        if (offset % width != 0) stop("misaligned access to the flash window");
    }

    u32 read(u32 offset, unsigned width) override {
        check_access(offset, width);
        if (registers_.lane != 0) stop("flash window read with a byte lane selected");
        u32 value = 0;
        // The lowest address goes into the lowest byte: 0x11 followed by 0x22 reads as 0x2211.
        for (unsigned i = 0; i < width; ++i) value |= u32{chip_.read(offset + i)} << 8 * i;
        return value;
    }

    // The chip hangs on the lowest eight data lines, and gets its two lowest address bits from the lane.
    void write(u32 offset, unsigned, u32 value) override {
        // Alignment to 4 is demanded whatever the width, because the lane fills the two low
        // address bits: chip address 0x1236 is written at offset 0x1234 with lane 2.
        check_access(offset, 4);
        chip_.write(offset | registers_.lane, static_cast<u8>(value));
    }

    PciConfigSpace& space_;
    u32 window_;
    ByteLaneRegister registers_;
    FlashChip chip_;
};

}  // namespace

std::unique_ptr<Board> plug_blank_bridge_board(Pc& pc, Controller& controller) {
    return std::make_unique<BlankBridgeBoard>(pc, controller);
}

}  // namespace sim
