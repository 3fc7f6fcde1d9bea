// The commands with which a controller describes itself.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

Reply enquiry(Controller& controller, const Command& command);  // in the controller's generation
Reply hardware_enquiry(Controller& controller, const Command& command);
Reply device_state(Controller& controller, const Command& command);
Reply error_table(Controller& controller, const Command& command);

}  // namespace sim
