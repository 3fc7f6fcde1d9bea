#pragma once

namespace config {

// Writes the working copy and reads back what the controller then holds. If the controller refused, or
// the save would have been made blind, the user has been told and the result is false.
[[nodiscard]] bool save_config();

}  // namespace config
