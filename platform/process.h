// How a run begins and ends.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The command line, the program's own name first.
using Arguments = std::vector<std::string>;

// Defined by each program; its result is the exit status.
int program_entry(const Arguments& arguments);

[[noreturn]] void exit(int status);

// Masks the processor's interrupts and stops until the machine is reset. The screen stays as it is.
enum class Outcome { finished, failed };
[[noreturn]] void halt(Outcome outcome);

}  // namespace platform
