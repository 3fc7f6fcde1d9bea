/*
 * Wires the devices to the port and memory buses and sends each physical access to its place.
 * Below 640 KB that is `conventional`, which insists on a live block; the rest goes to the
 * `memory` bus.
 */
#include "sim/pc/pc.h"

namespace sim {
namespace {

Pc* running = nullptr;

}  // namespace

Pc& pc() { return *running; }

Pc::Pc(const PcDescription& d)
    : description{d}, clock{d.seed}, conventional{d.heap_bytes}, keyboard_controller{d.a20} {
    processor.virtual_8086 = d.virtual_8086;
    // Virtual-8086 mode exists only under protected mode, so a program that reads CR0 must find
    // the bit set.
    if (d.virtual_8086) processor.cr0 |= platform::kCr0ProtectionEnable;
    ports.attach(0x60, 5, keyboard_controller);
    ports.attach(MicroChannelSetup::kFirstPort, MicroChannelSetup::kPortCount, micro_channel);
    ports.attach(Uart::kFirstPort, Uart::kPortCount, com1);
    memory.attach(kOneMegabyte, extended.size(), extended);
    running = this;
}

u32 Pc::read(u32 address, unsigned width) {
    if (address >= ConventionalMemory::kSize) return memory.read(address, width);
    return get_le(conventional.at(address, width), 0, width);
}

void Pc::write(u32 address, unsigned width, u32 value) {
    if (address >= ConventionalMemory::kSize) return memory.write(address, width, value);
    put_le(conventional.at(address, width), 0, width, value);
}

}  // namespace sim
