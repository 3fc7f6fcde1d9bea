// The machine file; docs/machine.md lists its keys.
#pragma once

#include <string>

#include "sim/description.h"

namespace host {

// The built-in default machine for an empty name. Throws SetupError.
sim::MachineDescription read_machine_file(const std::string& name);

}  // namespace host
