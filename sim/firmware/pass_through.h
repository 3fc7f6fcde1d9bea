// SCSI commands that the host sends through the controller to one device.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

inline constexpr u8 kPassThroughOpcode = 0x04;

struct PassThroughRequest {
    static constexpr std::size_t kSize = 88;

    explicit PassThroughRequest(const Command& command);  // reads it from the host
    Cdb cdb() const { return std::span{cdb_bytes}.first(cdb_length); }

    Address device;
    DataPhase::Direction direction;
    bool early_status;
    u32 transfer_length, data_address;
    u8 cdb_length, sense_wanted;
    std::array<u8, 12> cdb_bytes;
};

Reply pass_through(Controller& controller, const Command& command);

// Does nothing but give a serial board its turn to speak.
Reply format_poll(Controller& controller, const Command& command);

}  // namespace sim
