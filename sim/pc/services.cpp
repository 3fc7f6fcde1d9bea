// What the BIOS and DOS do for a program without leaving the simulated PC.
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/pci_bios.h"
#include "sim/pc/pc.h"
#include "sim/stop.h"

using sim::pc;

namespace platform {
namespace {

u32 block_move_base(std::span<const u8> descriptor, u32 bytes) {
    constexpr u8 kAccessedData = 0x93;
    // The limit is the last offset, not the size: 512 bytes need at least 1FFh. As it has 16 bits,
    // a move of more than 32,768 words is refused.
    if (descriptor[5] != kAccessedData || sim::get_le(descriptor, 0, 2) + 1 < bytes)
        sim::stop("bad descriptor in a BIOS block move");
    return sim::get_le(descriptor, 2, 3) | u32{descriptor[7]} << 24;
}

// Null stands for every way to fail: no PCI BIOS, an offset that is not a multiple of the width,
// or no function at that position.
sim::PciConfigSpace* config_space(u16 function, u8 offset, unsigned width) {
    return pc().description.pci_bios && offset % width == 0 ? pc().pci.function(function) : nullptr;
}

template <typename Value>
std::optional<Value> read_config(u16 function, u8 offset) {
    const auto* space = config_space(function, offset, sizeof(Value));
    const auto value =
        space ? std::optional{static_cast<Value>(sim::get_le(*space, offset, sizeof(Value)))} : std::nullopt;
    // The probe hears of failed reads too, with 0 as their value.
    if (pc().pci.probe) [[unlikely]]
        pc().pci.probe({false, u32{function} << 8 | offset, sizeof(Value), value.value_or(0)});
    return value;
}

}  // namespace

// Null has to be caught here, since `address_of` stops the machine for a pointer outside its
// memory.
u32 get_phy_addr(const void* pointer) { return pointer ? pc().conventional.address_of(pointer) : 0; }
void* allocate(std::size_t bytes) { return pc().conventional.allocate(bytes); }
void* reserve(std::size_t bytes) { return pc().conventional.reserve(bytes); }
void release(void* block) { pc().conventional.release(block); }

u32 clock_s() { return static_cast<u32>(pc().clock.now_ns() / sim::kSecond); }
void delay_ms(u32 milliseconds) { pc().clock.advance(milliseconds * sim::kMillisecond); }
void idle() { pc().clock.wait(); }

// The BIOS sees to A20 itself, and moves dwords while it can.
bool block_move(u32 table, u16 words) {
    if (pc().description.block_move_fails) return false;
    const auto descriptors = pc().conventional.at(table, 6 * 8);
    const u32 bytes = 2 * u32{words};
    // Of the six descriptors in the table, the third is the source and the fourth the destination.
    const u32 source = block_move_base(descriptors.subspan(2 * 8), bytes);
    const u32 destination = block_move_base(descriptors.subspan(3 * 8), bytes);
    for (u32 done = 0; done < bytes; done += 4) {
        // An odd number of words leaves two bytes for the end: three words move as 4 and 2 bytes.
        const unsigned width = bytes - done >= 4 ? 4 : 2;
        // These are physical addresses. They go past `physical_address`, and with it past the FS
        // limit and the A20 gate.
        pc().write(destination + done, width, pc().read(source + done, width));
    }
    return true;
}

std::optional<u16> pci_bios_present() {
    if (!pc().description.pci_bios) return std::nullopt;
    return 'C' << 8 | 'P';
}

std::optional<u16> pci_find_device(u16 vendor, u16 device, u16 index) {
    return pc().description.pci_bios ? pc().pci.find(vendor, device, index) : std::nullopt;
}

std::optional<u8> pci_read8(u16 function, u8 offset) { return read_config<u8>(function, offset); }
std::optional<u16> pci_read16(u16 function, u8 offset) { return read_config<u16>(function, offset); }

void pci_write16(u16 function, u8 offset, u16 value) {
    // The probe is told before the write takes effect, and also of one that `config_space` then
    // turns down, which is dropped without a word.
    if (pc().pci.probe) [[unlikely]]
        pc().pci.probe({true, u32{function} << 8 | offset, 2, value});
    if (auto* space = config_space(function, offset, 2)) sim::put_le(*space, offset, 2, value);
}

}  // namespace platform
