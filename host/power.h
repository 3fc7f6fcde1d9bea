#pragma once

#include <ctime>
#include <string>

#include "sim/machine.h"

namespace host {

// An empty name means the default machine, no state kept, no trace.
struct Settings {
    std::string machine_file, state_folder, trace_file;
    std::time_t calendar_time;  // at power-on
};

// Builds the machine that the seam then stands on, for the rest of the process. Ends the run with
// kExitBadSetup if that cannot be done.
sim::Machine& power_on(const Settings& settings);

}  // namespace host
