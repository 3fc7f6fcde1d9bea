// Everything that one controller holds. The files beside this one are its commands, by topic.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "sim/devices/device.h"
#include "sim/firmware/array.h"
#include "sim/firmware/command.h"
#include "sim/firmware/flash.h"
#include "sim/firmware/nvram.h"
#include "sim/pc/clock.h"

namespace sim {

struct Controller {
    Controller(const ControllerDescription& description, Nvram nvram, Clock& clock);
    Controller(const Controller&) = delete;

    bool has_position(Address at) const;
    Device* device(Address at) const;  // null for an empty position

    void set_device_state(Address at, u8 state);
    void commit_configuration();
    void follow_configuration();  // an array that is laid out as before keeps what it holds
    Configuration stored_configuration() const;

    void finish(const Command& command, u16 status);

    ControllerDescription description;
    Nvram nvram;
    Flash flash{description, nvram};
    Clock& clock;
    std::map<Address, std::unique_ptr<Device>> devices;
    bool diagnostic_mode = false;

    Configuration configuration;  // the one in force
    u16 configuration_status;     // of every read, until a configuration is written
    Bytes parameters, label;
    u8 standby_rebuild_state = 0;

    std::vector<Array> arrays;  // one for each system drive
    std::vector<BadBlockEntry> bad_blocks;
    std::vector<Pass> job;  // of the check, rebuild or migration that is running

    u32 commands_taken = 0;
    std::map<u8, u32> commands_taken_by_opcode;
    std::function<void(const Command&, u16 status)> on_finish;
};

}  // namespace sim
