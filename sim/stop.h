#pragma once

#include <string>

namespace sim {

// The program did something that real hardware would punish, now or on a bad day. Defined by whoever
// hosts the machine.
[[noreturn]] void stop(const std::string& reason);

}  // namespace sim
