// What survives a power cycle: a file for each controller.
#pragma once

#include <string>
#include <vector>

#include "sim/description.h"
#include "sim/firmware/nvram.h"

namespace host {

// Each controller's memory as the folder has it, set up to write itself back at every commit. Without a
// folder nothing is kept. Throws SetupError, having changed nothing.
std::vector<sim::Nvram> open_state(const std::string& folder, const sim::MachineDescription& machine);

}  // namespace host
