// A bridge board that has nothing to start from: no mailbox, only a way to its flash chip.
#pragma once

#include <memory>

#include "sim/boards/board.h"
#include "sim/firmware/controller.h"
#include "sim/pc/pc.h"

namespace sim {

std::unique_ptr<Board> plug_blank_bridge_board(Pc& pc, Controller& controller);

}  // namespace sim
