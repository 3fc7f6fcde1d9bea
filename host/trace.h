// The record of finished controller commands.
#pragma once

#include <functional>
#include <string>

#include "sim/machine.h"

namespace host {

struct TracedCommand {
    std::size_t controller;
    std::array<u8, 13> bytes;
    u16 status;
    sim::Address device;  // of a pass-through, which is a command with a CDB
    sim::Bytes cdb;

    u8 opcode() const { return bytes[0]; }
    std::string line() const;
};

void trace_commands(sim::Machine& machine, const std::function<void(const TracedCommand&)>& sink);

// Throws SetupError.
void trace_to_file(sim::Machine& machine, const std::string& path);

}  // namespace host
