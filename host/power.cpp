/*
 * Puts the simulated machine together from the settings and answers two calls that depend on it:
 * stopping with a reason, and the local time. power_on must succeed before local_time is
 * meaningful, because it records the calendar time that the clock's seconds are added to.
 */
#include "host/power.h"

#include "host/machine_file.h"
#include "host/process.h"
#include "host/setup_error.h"
#include "host/state.h"
#include "host/trace.h"
#include "platform/clock.h"
#include "sim/stop.h"

namespace {

std::time_t power_on_time;

}  // namespace

sim::Machine& host::power_on(const Settings& settings) {
    try {
        const sim::MachineDescription description = read_machine_file(settings.machine_file);
        // Never destroyed: the program's globals may still own memory in it when the process ends.
        auto& machine = *new sim::Machine{description, open_state(settings.state_folder, description)};
        if (!settings.trace_file.empty()) trace_to_file(machine, settings.trace_file);
        power_on_time = settings.calendar_time;
        return machine;
    } catch (const SetupError& error) {
        // A SetupError from the machine file, the state folder or the trace ends here.
        abort_run(kExitBadSetup, error.what());
    }
}

void sim::stop(const std::string& reason) {
    host::abort_run(host::kExitFailure, "The simulated machine stopped: " + reason + '.');
}

platform::DateTime platform::local_time() {
    const std::time_t now = power_on_time + clock_s();
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
