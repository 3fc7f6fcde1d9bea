/*
 * Translates a channel's rate byte to MHz and steps it to the next rate, leaving its other bits
 * alone. Stepping starts from the decoded rate, so it follows what the current board makes of the
 * byte.
 */
#include "config/model/transfer_rate.h"

#include "config/access/table.h"
#include "protocol/parameters.h"

namespace config {
namespace {

enum RateCode : u8 { kAsyncOr40 = 0, kRate8 = 1, kRate5 = 2, kRate10Or20 = 3 };

}  // namespace

int transfer_rate_mhz(u8 chan_xfer) {
    // The modifier works in opposite directions: it raises code 0 to 40 on boards that can do it,
    // but holds code 3 at 10.
    const bool modified = chan_xfer & kRateModifier;
    switch (chan_xfer & kRateCodeMask) {
        case kAsyncOr40: return modified && current().rate_40mhz ? 40 : 0;
        case kRate8: return 8;
        case kRate5: return 5;
        default: return !modified && current().fast_rate ? 20 : 10;
    }
}

// A board with both fast rates goes 0, 5, 10, 20, 40 and back to 0; one with neither goes 0, 8, 5,
// 10, 0.
u8 next_transfer_rate(u8 chan_xfer) {
    const u8 modifier = chan_xfer & kRateModifier;
    const auto with = [&](u8 rate) {
        return static_cast<u8>((chan_xfer & ~(kRateCodeMask | kRateModifier)) | rate);
    };
    switch (transfer_rate_mhz(chan_xfer)) {
        case 0: return with((current().fast_rate ? kRate5 : kRate8) | modifier);
        case 8: return with(kRate5 | modifier);
        case 5: return with(kRate10Or20 | kRateModifier);
        case 10: return current().fast_rate ? with(kRate10Or20) : with(kAsyncOr40 | modifier);
        case 20: return with(kAsyncOr40 | kRateModifier);
        default: return with(kAsyncOr40);
    }
}

}  // namespace config
