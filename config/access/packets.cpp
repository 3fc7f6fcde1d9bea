/*
 * Builds, sends and checks packets for the serial line. A packet is a header and an optional
 * payload, sent one after the other. The checksum is chosen so that the words of both add up to
 * zero, which lets the receiver check by summing everything.
 */
#include "config/access/packets.h"

#include <tuple>

#include "config/access/uart.h"

namespace config {
namespace {

// An odd last byte counts as a word of its own.
u16 sum_of_words(std::span<const u8> bytes) {
    // Even positions are low bytes, odd ones high: 01 02 03 gives 0x0201 + 0x0003 = 0x0204. The
    // sum wraps at 16 bits.
    u16 sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) sum += i % 2 == 0 ? bytes[i] : bytes[i] << 8;
    return sum;
}

u16 sum_of(const Packet& packet) {
    return sum_of_words(bytes_of(packet.header)) + sum_of_words(packet.payload);
}

Packet with_checksum(Packet packet) {
    // The field must still be zero here, since it is part of the sum. A sum of 0x0204 gives
    // 0xFDFC.
    packet.header.checksum = static_cast<u16>(-sum_of(packet));
    return packet;
}

}  // namespace

Packet SER_seal_packet(std::vector<u8> payload) {
    // The length is cut to 16 bits, so a payload may have at most 65535 bytes.
    const auto length = static_cast<u16>(payload.size());
    return with_checksum({{.type = serial::kWithPayload, .payload_length = length}, std::move(payload)});
}

bool SER_send_packet(const Packet& packet) {
    return uart_send(bytes_of(packet.header)) && uart_send(packet.payload);
}

// If it is lost, the controller falls silent and the exchange fails by that.
void SER_send_ack(const Packet& received) {
    std::ignore = SER_send_packet(with_checksum({{serial::kAcknowledgement, received.header.tag}}));
}

std::optional<Packet> SER_recv_packet(u32 deadline_s) {
    Packet packet{};
    if (!uart_receive(bytes_of(packet.header), deadline_s)) return std::nullopt;
    const bool has_payload = (packet.header.type & ~serial::kWantsAcknowledgement) == serial::kWithPayload;
    // A packet without payload that still states a length is rejected before more is read.
    if (!has_payload && packet.header.payload_length != 0) return std::nullopt;
    packet.payload.resize(packet.header.payload_length);
    if (!uart_receive(packet.payload, deadline_s) || sum_of(packet) != 0) return std::nullopt;
    return packet;
}

}  // namespace config
