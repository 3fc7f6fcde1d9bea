// The commands of the battery backup unit.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

Reply battery_status(Controller& controller, const Command& command);
Reply recondition_battery(Controller& controller, const Command& command);

}  // namespace sim
