// Packets over COM1: their headers, checksums and acknowledgements.
#pragma once

#include <optional>
#include <vector>

#include "platform/types.h"
#include "protocol/serial.h"

namespace config {

struct Packet {
    serial::Header header;
    std::vector<u8> payload;  // empty in a packet that is only a header
};

Packet SER_seal_packet(std::vector<u8> payload);
[[nodiscard]] bool SER_send_packet(const Packet& packet);
void SER_send_ack(const Packet& received);

// No value for a packet that is damaged, or not whole by the deadline.
std::optional<Packet> SER_recv_packet(u32 deadline_s);

}  // namespace config
