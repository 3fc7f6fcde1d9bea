// SCSI commands to the devices behind the current controller.
#pragma once

#include <algorithm>
#include <span>

#include "platform/types.h"
#include "protocol/pass_thru.h"

namespace config {

// Each position has a record of its own, so that several disks can format at once.
PASS_THRU_REQ& request_of(int position);

// The data lies in conventional memory. False if the command failed; with kEarlyStatus among the flags,
// if the controller did not take it.
[[nodiscard]] bool pass_thru(int position, u8 flags, std::span<const u8> cdb, std::span<u8> data = {});

// For the commands that ask a device about itself: the flags, and a buffer for their replies.
inline constexpr u8 kQueryIn = 0x20 | kDataIn, kQueryOut = 0x20 | kDataOut;
std::span<u8> query_buffer();

// The start of that buffer as a record.
template <typename T>
T query_reply() {
    return record_from<T>(query_buffer());
}

}  // namespace config
