/*
 * Drives COM1 without interrupts: both sending and receiving poll the line status, with a limit on
 * the wait. SER_init_uart must come first, as it sets speed and format.
 */
#include "config/access/uart.h"

#include "platform/clock.h"
#include "platform/ports.h"
#include "platform/processor.h"

namespace config {
namespace {

using platform::in8;
using platform::out8;

constexpr u16 kData = 0x3F8;  // the divisor's low byte under kDivisorLatch
constexpr u16 kInterruptEnable = 0x3F9;
constexpr u16 kLineControl = 0x3FB;
constexpr u8 kDivisorLatch = 0x80;
constexpr u16 kModemControl = 0x3FC;
constexpr u8 kBothOutputs = 0x0C;
constexpr u16 kLineStatus = 0x3FD;
constexpr u8 kByteReceived = 0x01, kTransmitterEmpty = 0x20;

bool SER_rx_ready() { return in8(kLineStatus) & kByteReceived; }

bool transmitter_gets_empty() {
    constexpr int kPolls = 100 * 100;
    constexpr unsigned kPauseCalls = 10;
    // Counts polls, not time: 10000 tries with a spin between them, anew for each byte.
    for (int poll = 0; poll < kPolls; ++poll) {
        if (in8(kLineStatus) & kTransmitterEmpty) return true;
        platform::spin(kPauseCalls);
    }
    return false;
}

void SER_open_uart(u8 divisor, u8 line_control) {
    out8(kInterruptEnable, 0);
    // With the latch bit set, kData takes the divisor, so the bit must be cleared again before any
    // byte is sent.
    out8(kLineControl, line_control | kDivisorLatch);
    out8(kData, divisor);
    out8(kLineControl, line_control);
    out8(kModemControl, kBothOutputs);
    uart_discard();
}

}  // namespace

void SER_init_uart() {
    // The divisor divides 115200: 115200 / 6 = 19200.
    constexpr u8 k19200Baud = 6, kEightBitsEvenParityTwoStops = 0x1F;
    SER_open_uart(k19200Baud, kEightBitsEvenParityTwoStops);
}

bool uart_send(std::span<const u8> bytes) {
    for (const u8 byte : bytes) {
        if (!transmitter_gets_empty()) return false;
        out8(kData, byte);
    }
    return true;
}

bool uart_receive(std::span<u8> into, u32 deadline_s) {
    for (u8& byte : into) {
        do {
            // Checked before each byte, so even bytes that already wait are refused once the
            // deadline has passed.
            if (platform::clock_s() > deadline_s) return false;
        } while (!SER_rx_ready());
        byte = in8(kData);
    }
    return true;
}

bool uart_discard() {
    constexpr int kLimit = 4096;  // where a PC has no such port, a byte seems to wait for ever
    int dropped = 0;
    for (; dropped < kLimit && SER_rx_ready(); ++dropped) in8(kData);
    return dropped > 0;
}

}  // namespace config
