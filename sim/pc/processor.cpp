// The processor, with what it can address: ports and memory.
#include "platform/processor.h"

#include "platform/memory.h"
#include "platform/ports.h"
#include "sim/pc/pc.h"
#include "sim/stop.h"

using sim::kOneMegabyte;
using sim::pc;

namespace platform {
namespace {

// Out of line, so that the checks cost a register access next to nothing.
[[noreturn, gnu::noinline]] void fault(const char* reason) { sim::stop(reason); }

// The way to the processor state for instructions that virtual-8086 mode forbids. Using
// `pc().processor` directly skips that check, as reading CR0 does.
sim::Processor& privileged() {
    if (pc().processor.virtual_8086) fault("privileged instruction in virtual-8086 mode");
    return pc().processor;
}

u32 physical_address(u32 offset, unsigned width) {
    const sim::Processor& cpu = pc().processor;
    // The last byte counts: with a limit of FFFFh, four bytes at FFFCh pass and at FFFDh do not.
    // The sum is 64 bits wide, or an offset near 4 GB would wrap and pass.
    if (u64{offset} + width - 1 > cpu.fs_limit)
        fault("real-mode access beyond 64 KB without the flat segment");
    const u32 linear = cpu.fs_base + offset;
    if (linear >= kOneMegabyte && !(cpu.cr0 & kCr0CacheDisable)) fault("access above 1 MB through the cache");
    // A closed gate clears bit 20 alone, so E0100000h arrives at E0000000h.
    return pc().keyboard_controller.a20() ? linear : linear & ~kOneMegabyte;
}

// Below 1 MB bit 20 is clear, so the A20 gate needs no look here.
u32 real_mode_address(u32 address) {
    if (address >= kOneMegabyte) fault("real-mode access above 1 MB without the flat segment");
    return address;
}

void load_fs_descriptor(sim::Processor& cpu, u16 selector) {
    // The mask passes over the privilege level and the accessed bit, which the processor may set
    // itself.
    constexpr u8 kKindMask = 0x9A, kPresentWritableData = 0x92, kPageGranular = 0x80;
    // The low three bits of a selector are no part of the offset. Setting them gives the
    // descriptor's last byte, so selector 8 needs a table limit of at least 0Fh.
    if (selector == 0 || (selector | 7) > cpu.gdt.limit) fault("selector outside the descriptor table");
    const auto descriptor = pc().conventional.at(cpu.gdt.base + (selector & ~7), 8);
    if ((descriptor[5] & kKindMask) != kPresentWritableData) fault("selector of something else than data");
    const u32 limit = sim::get_le(descriptor, 0, 2) | (descriptor[6] & 0x0F) << 16;
    // With page granularity the limit counts 4 KB units: FFFFFh becomes FFFFFFFFh, the flat
    // segment.
    cpu.fs_limit = descriptor[6] & kPageGranular ? limit << 12 | 0xFFF : limit;
    cpu.fs_base = sim::get_le(descriptor, 2, 3) | u32{descriptor[7]} << 24;
}

}  // namespace

void mask_interrupts() { pc().processor.interrupts_masked = true; }
void unmask_interrupts() { pc().processor.interrupts_masked = false; }

u32 read_cr0() { return pc().processor.cr0; }

void write_cr0(u32 value) {
    sim::Processor& cpu = privileged();
    // `mask_interrupts` has to come before protection is switched on; switching it off makes no
    // such demand.
    if (value & kCr0ProtectionEnable && !cpu.interrupts_masked)
        fault("protected mode with interrupts unmasked");
    cpu.cr0 = value;
}

DescriptorTableRegister store_gdt() { return pc().processor.gdt; }
void load_gdt(DescriptorTableRegister table) { privileged().gdt = table; }

// Outside protected mode only the base changes; the limit stays whatever it was.
void load_fs(u16 selector) {
    sim::Processor& cpu = pc().processor;
    if (cpu.cr0 & kCr0ProtectionEnable && !cpu.virtual_8086) return load_fs_descriptor(cpu, selector);
    // A 4 GB limit loaded in protected mode therefore survives this, and offsets above 64 KB go on
    // working. Selector 1234h gives the base 12340h.
    cpu.fs_base = u32{selector} << 4;
}

u32 read_fs(u32 offset, unsigned width) { return pc().read(physical_address(offset, width), width); }
void write_fs(u32 offset, unsigned width, u32 value) {
    pc().write(physical_address(offset, width), width, value);
}

// Accesses are never out of order here, and a busy spin takes no time.
void serialize() {}
void spin(unsigned) {}
void write_back_caches() { ++privileged().cache_flushes; }

u8 in8(u16 port) { return static_cast<u8>(pc().ports.read(port, 1)); }
u16 in16(u16 port) { return static_cast<u16>(pc().ports.read(port, 2)); }
void out8(u16 port, u8 value) { pc().ports.write(port, 1, value); }

u8 peek8(u32 address) { return static_cast<u8>(pc().read(real_mode_address(address), 1)); }
void poke8(u32 address, u8 value) { pc().write(real_mode_address(address), 1, value); }

}  // namespace platform
