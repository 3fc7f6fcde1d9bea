// SCSI commands to the devices behind the controller under test.
#pragma once

#include <compare>
#include <span>

#include "protocol/pass_thru.h"
#include "protocol/scsi.h"

namespace diag {

struct Position {
    int channel, target;

    auto operator<=>(const Position&) const = default;
};

struct ScsiCommand {
    std::span<const u8> cdb;
    u8 flags;
    std::span<u8> data;  // in conventional memory
};

// Waits for the command; true if it succeeded.
[[nodiscard]] bool pass_thru(Position at, const ScsiCommand& command);

// Only starts it. The request and the data must stay in place for as long as it is `running`.
void post_pass_thru(Position at, const ScsiCommand& command, PASS_THRU_REQ& request);

inline bool running(const PASS_THRU_REQ& request) { return request.status == kStillRunning; }
inline bool succeeded(const PASS_THRU_REQ& request) {
    return request.status == kScsiGood && request.sense_length == 0;
}

// All zero unless this very command returned sense data.
scsi::Sense sense_of(const PASS_THRU_REQ& request);

}  // namespace diag
