// The small devices of the system board.
#pragma once

#include <array>

#include "sim/bytes.h"
#include "sim/pc/bus.h"

namespace sim {

class Ram final : public ByteRegisters {
public:
    explicit Ram(u32 size) : bytes_(size) {}
    u32 size() const { return bytes_.size(); }

private:
    u8 read8(u32 offset) override { return bytes_[offset % size()]; }
    void write8(u32 offset, u8 value) override { bytes_[offset % size()] = value; }

    Bytes bytes_;
};

// Ports 60h to 64h, as far as they work the A20 gate.
class KeyboardController final : public BusDevice {
public:
    explicit KeyboardController(bool a20) : a20_{a20} {}
    bool a20() const { return a20_; }

    u32 read(u32 offset, unsigned width) override;
    void write(u32 offset, unsigned width, u32 value) override;

private:
    bool a20_;
    bool input_full_ = false;  // until the status has been read once
    bool output_port_next_ = false;
};

// The Micro Channel setup port, and the POS registers of the slot that it selects.
class MicroChannelSetup final : public ByteRegisters {
public:
    static constexpr u32 kFirstPort = 0x96;
    static constexpr u32 kPortCount = 0x108 - kFirstPort;
    using PosRegisters = std::array<u8, 8>;

    MicroChannelSetup();
    void insert(unsigned slot, const PosRegisters& registers) { slots_.at(slot) = registers; }

private:
    u8 read8(u32 offset) override;
    void write8(u32 offset, u8 value) override;

    std::array<PosRegisters, 8> slots_;
    u8 setup_ = 0;
};

}  // namespace sim
