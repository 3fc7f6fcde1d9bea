/*
 * Fills the request record of a position and hands it to the controller as one command. The record
 * outlives the call, so a status that arrives later can be read through request_of. Queries share
 * one buffer of 128 bytes, so a reply must be copied out before the next query.
 */
#include "config/controller/pass_thru.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "protocol/device.h"

namespace config {
namespace {

platform::Resident<std::array<PASS_THRU_REQ, kMaxDevices>> requests;
platform::Resident<std::array<u8, 128>> query_data;

}  // namespace

PASS_THRU_REQ& request_of(int position) { return (*requests)[position]; }
std::span<u8> query_buffer() { return *query_data; }

bool pass_thru(int position, u8 flags, std::span<const u8> cdb, std::span<u8> data) {
    PASS_THRU_REQ& request = request_of(position);
    // Replaces the whole record, sense length included, so nothing is left of the last command.
    // The status is preset before sending, as setting it afterwards could wipe out an outcome
    // already written.
    request = {.device = device_address(channel_at(position), target_at(position)),
               .flags = flags,
               .transfer_length = static_cast<u16>(data.size()),
               .data_address = platform::get_phy_addr(data.data()),
               .cdb_length = static_cast<u8>(cdb.size()),
               .status = flags & kEarlyStatus ? kStillRunning : kScsiGood};
    std::ranges::copy(cdb, request.cdb.begin());
    return qcmd(CMD_PASSTHRU, {}, bytes_of(request)) == kSuccess;
}

}  // namespace config
