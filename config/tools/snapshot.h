// What a backup and a print have in common.
#pragma once

#include <optional>

#include "protocol/parameters.h"

namespace config {

inline constexpr const char* kCannotOpenBackup = "Error in opening file. Cannot continue with backup.";
inline constexpr const char* kSavingToFile = "Saving configuration to file, please wait ...";
inline constexpr const char* kCannotReadForBackup =
    "Error in reading the configuration from FLASH. Cannot continue with backup.";

// The controller's block, afresh; no value if its firmware has none. Any other failure is fatal.
std::optional<CTRL_PARAMS> read_held_params();

}  // namespace config
