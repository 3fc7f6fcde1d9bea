// A command as the firmware sees it, whatever attachment it came through.
#pragma once

#include <array>
#include <optional>

#include "sim/bytes.h"
#include "sim/description.h"

namespace sim {

struct Command;

// The firmware's way back to the host.
class HostLink {
public:
    virtual ~HostLink() = default;

    // The host's bytes at a linear address, to read or to write at once.
    virtual std::span<u8> memory(u32 address, std::size_t bytes) = 0;
    virtual void complete(const Command& command, u16 status) = 0;
};

struct Command {
    std::array<u8, 13> bytes;
    HostLink* host;

    u8 opcode() const { return bytes[0]; }
    u8 id() const { return bytes[1]; }
    Address device() const { return {bytes[2], bytes[3]}; }
    u32 address() const { return get_le(bytes, 8, 4); }

    // The data record.
    Bytes fetch(std::size_t size) const {
        const auto record = host->memory(address(), size);
        return {record.begin(), record.end()};
    }
    void deliver(std::span<const u8> record) const {
        std::copy(record.begin(), record.end(), host->memory(address(), record.size()).begin());
    }
};

// What a command's handler returns: a status, or kLater if it will call Controller::finish itself.
using Reply = std::optional<u16>;
inline constexpr Reply kLater = std::nullopt;
inline constexpr u16 kOk = 0x0000;
inline constexpr u16 kUnknownOpcode = 0x0104;
inline constexpr u16 kNoSuchPosition = 0x0105;
inline constexpr u16 kJobRunning = 0x0106;

}  // namespace sim
