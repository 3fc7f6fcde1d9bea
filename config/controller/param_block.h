// The parameter block between ctrl_params and the controller.
#pragma once

#include <optional>

namespace config {

// Reads the block, applies what the command line and the bus ask for, and writes it back if that changed it.
void load_params();

// Whether ctrl_params differs from the controller's block; no value if that cannot be read.
std::optional<bool> params_changed();

// After a failed read: tells the user, and writes ctrl_params in the place of the damaged block.
void params_checksum_error();

inline constexpr const char* kStripeChangeWarning =
    "Warning!! Changing Stripe size will cause all data, previously stored in the array, to be lost.";

}  // namespace config
