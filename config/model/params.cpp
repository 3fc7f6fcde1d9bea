/*
 * Repairs, measures and steps through the stripe geometry in a parameter block. A size in KB is
 * stripe_factor times a multiplier, halved, with one multiplier for the segment and one for the
 * stripe. Before firmware 2.50 the multipliers are ignored and 16 is used for both. The step
 * functions move between the combinations that `check_params` accepts.
 */
#include "config/model/params.h"

#include <bit>

#include "config/access/table.h"

namespace config {

CTRL_PARAMS ctrl_params;

namespace {

constexpr u8 kLargestFactor = 8;
constexpr u8 kUsualMult = 16, kLongStripeMult = 128, kSmallestSegmentMult = 4;

bool has_multipliers() { return fw_at_least(2, 50); }

}  // namespace

// Two kinds of geometry pass: both multipliers 16 with a factor of 1, 2, 4 or 8, or factor 1 with
// a stripe multiplier of 128 and a segment multiplier of 4, 8 or 16. A bad factor becomes 1 before
// the multipliers are judged, so 3 with 16 and 16 keeps its multipliers. Factor 4 with 16 and 128
// fails and becomes 1, 16, 128.
void check_params(CTRL_PARAMS& params) {
    if (!has_multipliers()) return;
    if (!std::has_single_bit(params.stripe_factor) || params.stripe_factor > kLargestFactor)
        params.stripe_factor = 1;
    const u8 segment = params.segment_mult, stripe = params.stripe_mult;
    const bool usual = segment == kUsualMult && stripe == kUsualMult;
    const bool long_stripes = params.stripe_factor == 1 && stripe == kLongStripeMult &&
                              std::has_single_bit(segment) && segment >= kSmallestSegmentMult &&
                              segment <= kUsualMult;
    if (usual || long_stripes) return;
    params.stripe_factor = 1;
    params.segment_mult = kUsualMult;
    params.stripe_mult = kLongStripeMult;
}

void normalize_stripes(CTRL_PARAMS& params) {
    if (!has_multipliers()) return;
    if (params.stripe_factor == 0) params.stripe_factor = 1;
    if (params.stripe_mult == 0) params.stripe_mult = kUsualMult;
    if (params.segment_mult % 2 == 0 && params.segment_mult <= kSmallestSegmentMult)
        params.segment_mult = kUsualMult;
}

int segment_size_kb(const CTRL_PARAMS& params) {
    if (!has_multipliers()) return stripe_size_kb(params);
    // Works on a copy, so that showing a size does not change the block.
    CTRL_PARAMS normal = params;
    normalize_stripes(normal);
    return params.stripe_factor * normal.segment_mult / 2;
}

int stripe_size_kb(const CTRL_PARAMS& params) {
    const int mult = has_multipliers() && params.stripe_mult != 0 ? params.stripe_mult : kUsualMult;
    return std::max<int>(params.stripe_factor, 1) * mult / 2;
}

// From an accepted block with segment 4 and factor 1, the segment doubles to 16, then the factor
// doubles to 8, then both start again. The last step goes from 8 * 16 to 1 * 128, the same
// product, so it returns false.
bool step_segment_size(CTRL_PARAMS& params) {
    u8 &factor = params.stripe_factor, &segment = params.segment_mult, &stripe = params.stripe_mult;
    const int stripe_before = factor * stripe;
    if (segment < kUsualMult && factor == 1) {
        segment *= 2;
    } else if (segment == kUsualMult && factor < kLargestFactor) {
        factor *= 2;
    } else if (segment == kUsualMult && factor == kLargestFactor) {
        segment = kSmallestSegmentMult;
        factor = 1;
    }
    if (factor > 1) stripe = kUsualMult;
    if (factor == 1 && segment != kUsualMult) stripe = kLongStripeMult;
    return factor * stripe != stripe_before;
}

bool step_stripe_size(CTRL_PARAMS& params) {
    u8 &factor = params.stripe_factor, &stripe = params.stripe_mult;
    if (!has_multipliers()) {
        // The factor runs 1, 2, 4, 8 and back to 1; 0 also leads to 1.
        factor = factor == 0 || 2 * factor > kLargestFactor ? 1 : 2 * factor;
        return true;
    }
    if (factor != 1) {
        stripe = kUsualMult;
        return false;
    }
    // A segment multiplier below 16 is accepted only with long stripes, so the stripe stays at 128
    // here.
    if (stripe != kUsualMult && params.segment_mult != kUsualMult) return false;
    stripe = stripe == kUsualMult ? kLongStripeMult : kUsualMult;
    return true;
}

bool stripes_fit(const CONFIG_IMAGE& image, const CTRL_PARAMS& params) {
    // Factor 4 makes the unit 64 blocks: a span of 1024 fits, one of 1000 does not. A factor of 0
    // counts as 1, which also keeps the remainder below from dividing by zero.
    const u32 unit = kUsualMult * std::max<u32>(params.stripe_factor, 1);
    for (const SYS_DRIVE& drive : image.sys_drives())
        for (int j = 0; j < drive.arms[0].span_count; ++j)
            if (drive.arms[0].spans[j].blocks % unit != 0) return false;
    return true;
}

}  // namespace config
