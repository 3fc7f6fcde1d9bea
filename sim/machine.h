// A PC with its controllers, switched on.
#pragma once

#include <deque>
#include <memory>

#include "sim/boards/aspi_manager.h"
#include "sim/boards/board.h"
#include "sim/firmware/controller.h"
#include "sim/pc/pc.h"

namespace sim {

struct Machine {
    // `kept` has what each controller remembers from before the power cycle.
    Machine(const MachineDescription& description, std::vector<Nvram> kept);

    Pc pc;
    AspiManager aspi{pc};
    std::deque<Controller> controllers;
    std::vector<std::unique_ptr<Board>> boards;  // one for each controller
};

}  // namespace sim
