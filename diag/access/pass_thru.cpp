/*
 * Wraps a SCSI command in a pass-through request and sends it to the controller under test.
 * pass_thru waits for the command itself, while post_pass_thru returns once the controller has
 * taken the request, and the caller then watches the status field through running(). Both fill the
 * request in the same helper.
 */
#include "diag/access/pass_thru.h"

#include <algorithm>

#include "diag/access/commands.h"
#include "platform/memory.h"
#include "protocol/device.h"

namespace diag {
namespace {

constexpr u8 kRefused = 0xFF;  // no device gives this status

Status send(Position at, const ScsiCommand& command, bool early_status, PASS_THRU_REQ& request) {
    const auto bytes = static_cast<u32>(command.data.size());
    // The length has 20 bits: the low 16 go to transfer_length and the rest to the upper half of
    // cdb_length. For 0x12345 bytes and a 10-byte CDB these are 0x2345 and 0x1A. The status is set
    // before sending, so running() holds from the start.
    request = {.device = device_address(at.channel, at.target),
               .flags = low_byte(command.flags | (early_status ? kEarlyStatus : 0)),
               .transfer_length = static_cast<u16>(bytes),
               .data_address = platform::get_phy_addr(command.data.data()),
               .cdb_length = low_byte(bytes >> 16 << 4 | command.cdb.size()),
               .sense_length = low_byte(early_status ? request.sense.size() : 0),
               .status = kStillRunning};
    std::ranges::copy(command.cdb, request.cdb.begin());
    return qcmd(current_controller(), CMD_PASSTHRU, &request, {request.device, request.flags});
}

}  // namespace

bool pass_thru(Position at, const ScsiCommand& command) {
    // Can be local, unlike a posted request, because the command is over when send returns.
    const auto request = platform::allocate_record<PASS_THRU_REQ>();
    return request && send(at, command, false, *request) == kSuccess;
}

// A controller that refuses a request never writes into it, so the failure is entered here.
void post_pass_thru(Position at, const ScsiCommand& command, PASS_THRU_REQ& request) {
    // Success here means only that the request was accepted; how the command went is in
    // request.status later.
    if (send(at, command, true, request) == kSuccess) return;
    request.sense_length = 0;
    request.status = kRefused;
}

scsi::Sense sense_of(const PASS_THRU_REQ& request) {
    scsi::Sense sense{};
    // A record longer than Sense is cut, and a shorter one leaves the remaining bytes zero.
    std::copy_n(request.sense.begin(), std::min<std::size_t>(request.sense_length, sizeof sense),
                bytes_of(sense).begin());
    return sense;
}

}  // namespace diag
