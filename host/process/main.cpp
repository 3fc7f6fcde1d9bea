/*
 * Reads the settings from the environment, builds the machine, sets its pace and runs the program,
 * whose result becomes the exit status.
 */
#include <clocale>
#include <cstdlib>

#include "host/power.h"
#include "host/process.h"
#include "host/process/pace.h"
#include "platform/process.h"

namespace {

std::string variable(const char* name) {
    const char* const value = std::getenv(name);
    return value ? value : "";
}

host::Pace chosen_pace() {
    const std::string clock = variable("QEL470_CLOCK");
    if (clock.empty()) return host::Pace::wall_clock;
    if (clock != "fast") host::abort_run(host::kExitBadSetup, "QEL470_CLOCK must be \"fast\" or unset.");
    return host::Pace::fast;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the first call of terminal_encoding, which asks the locale for its
    // character set once and keeps the answer.
    std::setlocale(LC_CTYPE, "");
    const host::Pace pace = chosen_pace();
    sim::Machine& machine = host::power_on(
        {variable("QEL470_MACHINE"), variable("QEL470_STATE"), variable("QEL470_TRACE"), std::time(nullptr)});
    host::keep_pace(machine.pc.clock, pace);
    platform::exit(platform::program_entry({argv, argv + argc}));
}
