// The commands that read and write what a controller keeps: configuration, device states, parameters
// and label.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

Reply read_configuration(Controller& controller, const Command& command);
Reply read_stored_configuration(Controller& controller, const Command& command);
Reply write_configuration(Controller& controller, const Command& command);
Reply flush_cache(Controller& controller, const Command& command);
Reply start_device(Controller& controller, const Command& command);
Reply read_parameters(Controller& controller, const Command& command);
Reply write_parameters(Controller& controller, const Command& command);
Reply write_label(Controller& controller, const Command& command);

}  // namespace sim
