// The current controller's parameter block, and what its bytes mean together.
#pragma once

#include "config/model/image.h"
#include "protocol/parameters.h"

namespace config {

// As last read or written; the editor and the restore leave no unwritten changes in it.
extern CTRL_PARAMS ctrl_params;

// From firmware 2.50 on: a stripe geometry that the firmware does not accept becomes the default.
void check_params(CTRL_PARAMS& params);

// From firmware 2.50 on: multipliers left at 0, or too small to use, become the usual ones.
void normalize_stripes(CTRL_PARAMS& params);

// What the user sees, for the current controller's firmware. From 2.50 on, a stripe factor of 0 counts
// as 1 for the stripe alone; the segment shows it as it is.
int segment_size_kb(const CTRL_PARAMS& params);
int stripe_size_kb(const CTRL_PARAMS& params);

// On to the next size. True if the stripe size changed, which costs the data on every drive.
bool step_segment_size(CTRL_PARAMS& params);
bool step_stripe_size(CTRL_PARAMS& params);

// Whether every span of the configuration is a whole number of the block's stripes.
bool stripes_fit(const CONFIG_IMAGE& image, const CTRL_PARAMS& params);

inline constexpr u8 kSpinDelayStepS = 6;

inline const char* spinup_mode_name(const CTRL_PARAMS& params) {
    return params.spinup_mode == kSpinUpAutomatic ? "Automatic"
           : params.spinup_mode == kSpinUpOnPower ? "On Power"
                                                  : "On Command";
}

// The two delay bytes trade places when the disks spin up on power.
auto& initial_delay_s(auto& params) {
    return params.spinup_mode == kSpinUpOnPower ? params.spin_delay_1 : params.spin_delay_2;
}
auto& sequence_delay_s(auto& params) {
    return params.spinup_mode == kSpinUpOnPower ? params.spin_delay_2 : params.spin_delay_1;
}

}  // namespace config
