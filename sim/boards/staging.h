// A controller at the end of a cable cannot reach the host's memory. For each command its board holds
// copies of the buffers, and the firmware works on those.
#pragma once

#include <functional>
#include <map>

#include "sim/firmware/command.h"

namespace sim {

struct Staging final : HostLink {
    // A buffer that is not there yet, or too short, is filled up with zeros.
    std::span<u8> memory(u32 address, std::size_t bytes) override {
        Bytes& buffer = buffers[address];
        buffer.resize(std::max(buffer.size(), bytes));
        used[address] = std::max(used[address], bytes);
        return std::span{buffer}.first(bytes);
    }

    void complete(const Command&, u16 status) override { on_complete(status); }

    std::map<u32, Bytes> buffers;     // by address
    std::map<u32, std::size_t> used;  // how much of each the firmware has asked for
    std::function<void(u16 status)> on_complete;
};

}  // namespace sim
