/*
 * Carries a device command from a record in host memory to a device and back. The record is parsed
 * once, the command is run when its simulated time is over, and sense and status are then written
 * into the same record. With early status the host gets its reply at once and has to watch the
 * record; otherwise the command itself is finished with the device's status.
 */
#include "sim/firmware/pass_through.h"

#include <algorithm>

#include "sim/stop.h"

namespace sim {
namespace {

// Offsets in the record. The 12 CDB bytes from 10 end where the sense starts at 22, which leaves
// 64 bytes for sense before the status at 86.
constexpr std::size_t kSenseLength = 9, kCdb = 10, kSense = 22, kStatus = 86;
constexpr u8 kSelectionTimeout = 0x0E;
constexpr u64 kSelectionTimeoutNs = 2 * kMillisecond;

using Direction = DataPhase::Direction;

// The host's buffer is touched only now, when the device command ends.
ScsiResult run(Device& device, HostLink& host, const PassThroughRequest& request) {
    // A direction with zero length counts as no data, so the host address is not looked at.
    const bool has_data = request.direction != Direction::none && request.transfer_length > 0;
    DataPhase data{request.direction,
                   has_data ? host.memory(request.data_address, request.transfer_length) : std::span<u8>{}};
    return device.execute(request.cdb(), data);
}

// The status byte goes last: a host that sees it change may take the rest as final.
void report(const Command& command, const PassThroughRequest& request, const ScsiResult& result) {
    const auto record = command.host->memory(command.address(), PassThroughRequest::kSize);
    // Zeroed first, so that a command without sense does not leave the length the host asked for
    // standing here.
    record[kSenseLength] = 0;
    if (result.sense) {
        Bytes sense = result.sense->fixed_format();
        // Zero means no limit: the whole sense is then copied.
        if (request.sense_wanted > 0 && request.sense_wanted < sense.size())
            sense.resize(request.sense_wanted);
        std::ranges::copy(sense, &record[kSense]);
        record[kSenseLength] = static_cast<u8>(sense.size());
    }
    record[kStatus] = result.status;
}

}  // namespace

PassThroughRequest::PassThroughRequest(const Command& command) {
    const auto record = command.host->memory(command.address(), kSize);
    device = {static_cast<u8>(record[0] >> 4), static_cast<u8>(record[0] & 0x0F)};
    direction = (record[1] & 3) == 1   ? Direction::in
                : (record[1] & 3) == 2 ? Direction::out
                                       : Direction::none;
    early_status = record[1] & 0x04;
    // A 20-bit length: the low 16 bits in bytes 2 and 3, the top four in the high half of byte 8.
    // If byte 8 is 0x1A and the others are 0, the length is 65536 and the CDB has 10 bytes.
    transfer_length = get_le(record, 2, 2) | (record[8] >> 4) << 16;
    data_address = get_le(record, 4, 4);
    cdb_length = record[8] & 0x0F;
    sense_wanted = record[kSenseLength];
    std::copy_n(&record[kCdb], cdb_bytes.size(), cdb_bytes.begin());

    // Opcodes below 0x20 take 6 bytes and all others must have 10. This also keeps cdb() within
    // its 12-byte array.
    const bool six_byte_group = cdb_bytes[0] < 0x20;
    if (cdb_length != (six_byte_group ? 6 : 10))
        stop("pass-through with the wrong CDB length for its operation");
}

Reply pass_through(Controller& controller, const Command& command) {
    const PassThroughRequest request{command};
    Clock& clock = controller.clock;

    u64 duration_ns = kSelectionTimeoutNs;
    bool answers = true;
    if (Device* const device = controller.device(request.device)) {
        // Commands to one device queue up: if it is busy until 14 ms and a 5 ms command comes at
        // 10 ms, that one ends at about 19 ms and `duration_ns` is 9 ms.
        device->busy_until_ns = std::max(device->busy_until_ns, clock.now_ns()) +
                                clock.roughly(device->duration_ns(request.cdb(), request.transfer_length));
        duration_ns = device->busy_until_ns - clock.now_ns();
        // For a silent operation nothing is scheduled, so its status is never written, though the
        // device still counts as busy.
        answers = !device->description.silent_operations.contains(request.cdb()[0]);
    }
    if (answers) {
        clock.after(duration_ns, [&controller, command, request] {
            ScsiResult result;
            result.status = kSelectionTimeout;
            // Looked up again, because the device may have gone since the command was sent; the
            // selection timeout then stands.
            if (Device* const device = controller.device(request.device))
                result = run(*device, *command.host, request);
            report(command, request, result);
            if (!request.early_status) controller.finish(command, result.status);
        });
    }
    return request.early_status ? Reply{kOk} : kLater;
}

Reply format_poll(Controller&, const Command&) { return kOk; }

}  // namespace sim
