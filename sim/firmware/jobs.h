// The long jobs. One is running when its command returns, and only one runs at a time; initialisations
// are apart from that, and run side by side.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

Reply start_initialization(Controller& controller, const Command& command);
Reply initialization_status(Controller& controller, const Command& command);

Reply queued_check(Controller& controller, const Command& command);  // returns only when it has ended
Reply start_check(Controller& controller, const Command& command);
Reply start_rebuild(Controller& controller, const Command& command);
Reply add_capacity(Controller& controller, const Command& command);
Reply job_progress(Controller& controller, const Command& command);

}  // namespace sim
