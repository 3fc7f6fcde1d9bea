#pragma once

#include "sim/firmware/controller.h"

namespace sim {

// Hands a command to the firmware. Its status comes through the command's link, some time later.
void submit(Controller& controller, const Command& command);

}  // namespace sim
