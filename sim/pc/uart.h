// COM1, and the line behind it. A byte takes its time either way.
#pragma once

#include <deque>
#include <functional>

#include "sim/bytes.h"
#include "sim/pc/bus.h"
#include "sim/pc/clock.h"

namespace sim {

class Uart final : public ByteRegisters {
public:
    static constexpr u16 kFirstPort = 0x3F8, kPortCount = 8;
    explicit Uart(Clock& clock) : clock_{clock} {}

    // The far end of the line.
    std::function<void(u8)> on_byte;
    void send_to_host(Bytes burst);

    std::function<void(Bytes& burst)> noise;  // may change what is on its way to the host
    bool transmitter_stuck = false;

private:
    u8 read8(u32 offset) override;
    void write8(u32 offset, u8 value) override;
    u8 line_status();
    void transmit(u8 byte);

    Clock& clock_;
    u8 divisor_ = 12, line_control_ = 0x03;  // as the BIOS leaves them
    bool transmitting_ = false;
    std::deque<u8> received_;
    u64 line_free_ns_ = 0;  // towards the host
    unsigned looks_ = 0;    // at the line status, since a byte was last moved
};

}  // namespace sim
