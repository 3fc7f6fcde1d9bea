/*
 * Moves bytes between the host program and the far end of COM1 as events of the virtual clock.
 * Sending and receiving each take one frame time per byte. A host that polls the line status gets
 * the clock moved on for it, and one that sends or reads out of turn stops the machine.
 */
#include "sim/pc/uart.h"

#include <algorithm>

#include "sim/stop.h"

namespace sim {
namespace {

enum Register : u32 { kData = 0, kInterruptEnable = 1, kLineControl = 3, kModemControl = 4, kLineStatus = 5 };
constexpr u8 kDivisorLatch = 0x80;
constexpr u8 kByteReceived = 0x01, kTransmitterEmpty = 0x20;

// 19,200 baud; a start bit, eight data bits, even parity and two stop bits.
constexpr u8 kDivisor = 6, kFrameFormat = 0x1F;
// Twelve bits a frame make 625,000 ns.
constexpr u64 kByteNs = 12 * kSecond / 19200;

}  // namespace

void Uart::send_to_host(Bytes burst) {
    if (noise) noise(burst);
    for (const u8 byte : burst) {
        // Bytes queue behind each other: three sent on an idle line arrive after 625, 1250 and
        // 1875 microseconds.
        line_free_ns_ = std::max(line_free_ns_, clock_.now_ns()) + kByteNs;
        clock_.after(line_free_ns_ - clock_.now_ns(), [this, byte] { received_.push_back(byte); });
    }
}

// One register serves both directions. A host that finds the transmitter empty and still keeps looking
// is waiting for a byte.
u8 Uart::line_status() {
    constexpr unsigned kFreeLooks = 2;
    // `looks_` grows only while nothing is under way, so the third idle look is the first to wait.
    if (transmitting_ || (!transmitter_stuck && received_.empty() && ++looks_ > kFreeLooks)) clock_.wait();
    return (received_.empty() ? 0 : kByteReceived) |
           (transmitting_ || transmitter_stuck ? 0 : kTransmitterEmpty);
}

void Uart::transmit(u8 byte) {
    if (transmitting_ || transmitter_stuck) stop("byte written to COM1 while its transmitter is busy");
    if (divisor_ != kDivisor || line_control_ != kFrameFormat) stop("byte sent with COM1 set up wrongly");
    transmitting_ = true;
    looks_ = 0;
    clock_.after(kByteNs, [this, byte] {
        // Cleared before `on_byte`, so that the far end finds the transmitter idle.
        transmitting_ = false;
        if (on_byte) on_byte(byte);
    });
}

u8 Uart::read8(u32 offset) {
    if (offset == kLineStatus) return line_status();
    if (offset != kData) no_register("COM1", "read", offset);
    if (received_.empty()) stop("byte read from COM1 while none has come");
    const u8 byte = received_.front();
    received_.pop_front();
    looks_ = 0;
    return byte;
}

void Uart::write8(u32 offset, u8 value) {
    switch (offset) {
        case kData:
            // While the latch bit is set, this port takes the divisor, so the host must clear the
            // bit before it sends.
            if (!(line_control_ & kDivisorLatch)) return transmit(value);
            divisor_ = value;
            break;
        case kLineControl: line_control_ = value; break;
        case kInterruptEnable:
        case kModemControl: break;
        default: no_register("COM1", "write", offset);
    }
}

}  // namespace sim
