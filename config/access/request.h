// A command on its way from the dispatcher to a transport.
#pragma once

#include "platform/memory.h"
#include "protocol/command.h"
#include "protocol/pass_thru.h"

namespace config {

// Stands in for the status of a command that a transport could not see through.
inline constexpr Status kNoStatus = 0xFFFF;

struct Parameters {
    u8 p1, p2, p3, p4;
};

struct Request {
    CommandCode opcode;
    Parameters parameters;
    std::span<u8> buffer;  // in conventional memory; empty when the command moves no data

    MBXCMD command() const {
        const auto [p1, p2, p3, p4] = parameters;
        return {opcode, kWaitedCmdId, p1, p2, p3, 0, 0, p4, platform::get_phy_addr(buffer.data()), 0};
    }

    // Null for any other command.
    PASS_THRU_REQ* pass_thru() const {
        return opcode == CMD_PASSTHRU ? reinterpret_cast<PASS_THRU_REQ*>(buffer.data()) : nullptr;
    }
};

}  // namespace config
