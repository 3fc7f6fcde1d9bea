// An address space, of ports or of memory, and the devices that answer in it.
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

namespace sim {

// Offsets count from where the device is attached; width is 1, 2 or 4 bytes.
class BusDevice {
public:
    virtual ~BusDevice() = default;
    virtual u32 read(u32 offset, unsigned width) = 0;
    virtual void write(u32 offset, unsigned width, u32 value) = 0;
};

// A device that sees a wide access as its bytes, the lowest first.
class ByteRegisters : public BusDevice {
public:
    u32 read(u32 offset, unsigned width) final;
    void write(u32 offset, unsigned width, u32 value) final;

protected:
    virtual u8 read8(u32 offset) = 0;
    virtual void write8(u32 offset, u8 value) = 0;
};

struct BusAccess {
    bool write;
    u32 address;
    unsigned width;
    u32 value;
};

class Bus {
public:
    void attach(u32 base, u32 size, BusDevice& device) { regions_.push_back({base, size, &device}); }

    // Where nothing answers, a read gives all ones and a write is lost.
    u32 read(u32 address, unsigned width);
    void write(u32 address, unsigned width, u32 value);

    std::function<void(const BusAccess&)> probe;  // sees every access

private:
    struct Region {
        u32 base, size;
        BusDevice* device;
    };
    const Region* decode(u32 address) const;

    std::vector<Region> regions_;
};

// Stops the machine: a board was addressed where it has no register.
[[noreturn]] void no_register(const char* board, const char* access, u32 offset);

}  // namespace sim
