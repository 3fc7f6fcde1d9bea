// The PC without its boards.
#pragma once

#include "platform/processor.h"
#include "sim/description.h"
#include "sim/pc/bus.h"
#include "sim/pc/chipset.h"
#include "sim/pc/clock.h"
#include "sim/pc/conventional_memory.h"
#include "sim/pc/pci.h"
#include "sim/pc/uart.h"

namespace sim {

inline constexpr u32 kOneMegabyte = 0x100000;

struct Processor {
    bool virtual_8086 = false;
    bool interrupts_masked = false;
    u32 cr0 = 0x10;
    platform::DescriptorTableRegister gdt{};
    u32 fs_base = 0, fs_limit = 0xFFFF;
    u64 cache_flushes = 0;
};

struct Pc {
    explicit Pc(const PcDescription& description);
    Pc(const Pc&) = delete;

    // Physical memory, behind the A20 gate.
    u32 read(u32 address, unsigned width);
    void write(u32 address, unsigned width, u32 value);

    const PcDescription description;
    Clock clock;
    Processor processor;
    ConventionalMemory conventional;
    Bus ports;
    Bus memory;  // from 640 KB up
    Ram extended{0x10000};
    KeyboardController keyboard_controller;
    MicroChannelSetup micro_channel;
    PciBus pci;
    Uart com1{clock};
    u8 video_mode = 3;
};

// The PC that the program runs on: the one built last.
Pc& pc();

}  // namespace sim
