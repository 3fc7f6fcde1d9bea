/*
 * Routes each access to the device whose region holds the address, and splits wide accesses for
 * devices that work in bytes.
 */
#include "sim/pc/bus.h"

#include "platform/format.h"
#include "sim/stop.h"

namespace sim {

u32 ByteRegisters::read(u32 offset, unsigned width) {
    u32 value = 0;
    // Bytes 0x34 and 0x12 at rising offsets read as 0x1234.
    for (unsigned i = 0; i < width; ++i) value |= u32{read8(offset + i)} << 8 * i;
    return value;
}

void ByteRegisters::write(u32 offset, unsigned width, u32 value) {
    for (unsigned i = 0; i < width; ++i) write8(offset + i, static_cast<u8>(value >> 8 * i));
}

const Bus::Region* Bus::decode(u32 address) const {
    for (const Region& region : regions_)
        if (address - region.base < region.size) return &region;
    return nullptr;
}

u32 Bus::read(u32 address, unsigned width) {
    const Region* const region = decode(address);
    // The shift cuts all ones to the width: 0xFF for one byte.
    const u32 value = region ? region->device->read(address - region->base, width) : ~0u >> (32 - 8 * width);
    if (probe) [[unlikely]]
        probe({false, address, width, value});
    return value;
}

void Bus::write(u32 address, unsigned width, u32 value) {
    if (probe) [[unlikely]]
        probe({true, address, width, value});
    if (const Region* const region = decode(address))
        region->device->write(address - region->base, width, value);
}

void no_register(const char* board, const char* access, u32 offset) {
    stop(platform::format("%s has no register to %s at offset %Xh", board, access, offset));
}

}  // namespace sim
