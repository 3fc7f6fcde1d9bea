// A controller at the far end of COM1's line.
#pragma once

#include <memory>

#include "sim/boards/board.h"
#include "sim/firmware/controller.h"
#include "sim/pc/pc.h"

namespace sim {

std::unique_ptr<Board> plug_serial_board(Pc& pc, Controller& controller);

}  // namespace sim
