// A controller that is a target on the host adapter's SCSI bus.
#pragma once

#include <memory>

#include "sim/boards/aspi_manager.h"
#include "sim/boards/board.h"
#include "sim/firmware/controller.h"

namespace sim {

std::unique_ptr<Board> plug_scsi_board(AspiManager& manager, Controller& controller);

}  // namespace sim
