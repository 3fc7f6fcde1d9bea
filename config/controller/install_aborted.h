#pragma once

#include "config/model/image.h"

namespace config {

inline constexpr const char* kConfigReadError = "FATAL ERROR. Error reading configuration.";

// A configured device does not answer, and the controller gives this valid image with the device dead.
// Returns once the user has had that saved; otherwise halts, so that the cabling can be seen to.
void install_aborted(const CONFIG_IMAGE& image);

}  // namespace config
