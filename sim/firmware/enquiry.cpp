/*
 * Fills fixed-size replies from the description and the current configuration and delivers them to
 * the host. Replies start out as zeros, so a field that is not set reads as zero. Apart from a
 * position outside the controller, which device_state refuses, these commands succeed.
 */
#include "sim/firmware/enquiry.h"

#include <algorithm>

namespace sim {
namespace {

constexpr u32 kMemorySize = 16 << 20;
constexpr u8 kMaxOutstanding = 64;

}  // namespace

// The two generations differ in the length of the table of sizes; what follows it is laid out alike.
Reply enquiry(Controller& controller, const Command& command) {
    const Configuration& configuration = controller.configuration;
    Bytes reply(controller.description.generation == Generation::newer ? 250 : 128);
    // Offset of the first byte behind the table of sizes, which has room for the maximum number of
    // drives, not just those in use. With a maximum of 8 it is 4 + 32 = 36.
    const std::size_t rest = 4 + 4 * configuration.max_drives();

    reply[0] = static_cast<u8>(configuration.drive_count());
    for (unsigned n = 0; n < configuration.drive_count(); ++n) {
        // The field has four bytes, so only the low 32 bits of the size are reported.
        put_le(reply, 4 + 4 * n, 4, static_cast<u32>(configuration.drive(n).usable_blocks()));
        // The comparison adds 0 or 1, which makes these two bytes counts of offline and critical
        // drives.
        reply[rest + 8] += configuration.drive_state(n) == DriveState::offline;
        reply[rest + 12] += configuration.drive_state(n) == DriveState::critical;
    }
    // The minor number comes first here, whereas hardware_enquiry puts the major number first.
    reply[rest + 4] = controller.description.firmware.minor;
    reply[rest + 5] = controller.description.firmware.major;
    reply[rest + 6] = controller.standby_rebuild_state;
    reply[rest + 7] = kMaxOutstanding;
    command.deliver(reply);
    return kOk;
}

Reply hardware_enquiry(Controller& controller, const Command& command) {
    const ControllerDescription& board = controller.description;
    Bytes reply(128);
    put_le(reply, 0, 4, board.board_id);
    reply[4] = board.firmware.major;
    reply[5] = board.firmware.minor;
    reply[6] = board.firmware.build;
    reply[7] = static_cast<u8>(board.firmware.letter);
    reply[12] = reply[13] = board.channels;
    reply[14] = board.targets;
    reply[16] = static_cast<u8>(controller.configuration.max_drives());
    put_le(reply, 24, 4, kMemorySize);
    put_le(reply, 32, 4, board.flash_size);
    reply[106] = board.scsi_capability;
    command.deliver(reply);
    return kOk;
}

Reply device_state(Controller& controller, const Command& command) {
    // Only the range is checked. A position within it that holds no device still returns its
    // record.
    if (!controller.has_position(command.device())) return kNoSuchPosition;
    command.deliver(controller.configuration.device_record(command.device()));
    return kOk;
}

Reply error_table(Controller& controller, const Command& command) {
    Bytes table(320);
    for (const auto& [at, device] : controller.devices) {
        // Four bytes for each position, channel by channel. With 16 targets, 1:3 lands at 4 * (16
        // + 3) = 76.
        const std::size_t entry = 4 * (at.channel * controller.description.targets + at.target);
        // The table has room for 80 positions; devices beyond that are left out.
        if (entry < table.size()) std::ranges::copy(device->description.error_counts, &table[entry]);
    }
    command.deliver(table);
    return kOk;
}

}  // namespace sim
