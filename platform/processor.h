// The instructions of a 486 that the C++ language has no words for.
#pragma once

#include "platform/types.h"

namespace platform {

void mask_interrupts();
void unmask_interrupts();

inline constexpr u32 kCr0ProtectionEnable = 1u << 0;
inline constexpr u32 kCr0CacheDisable = 1u << 30;

struct DescriptorTableRegister {
    u16 limit;
    u32 base;  // linear
};

// In virtual-8086 mode the memory manager lets a program read these registers, but not load them.
u32 read_cr0();
void write_cr0(u32 value);
DescriptorTableRegister store_gdt();
void load_gdt(DescriptorTableRegister table);

// Memory through the FS segment; width is 1, 2 or 4 bytes.
void load_fs(u16 selector);
u32 read_fs(u32 offset, unsigned width);
void write_fs(u32 offset, unsigned width, u32 value);

void serialize();           // a locked add: every earlier access has finished
void write_back_caches();   // WBINVD; privileged
void spin(unsigned calls);  // calls an empty routine so many times

}  // namespace platform
