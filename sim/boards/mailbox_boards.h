// The five register layouts in front of a mailbox.
#pragma once

#include <memory>

#include "sim/boards/board.h"
#include "sim/firmware/controller.h"
#include "sim/pc/pc.h"

namespace sim {

std::unique_ptr<Board> plug_eisa_board(Pc& pc, Controller& controller);
std::unique_ptr<Board> plug_micro_channel_board(Pc& pc, Controller& controller);
std::unique_ptr<Board> plug_pci_io_board(Pc& pc, Controller& controller);
std::unique_ptr<Board> plug_pci_memory_board(Pc& pc, Controller& controller);
std::unique_ptr<Board> plug_bridge_board(Pc& pc, Controller& controller);

}  // namespace sim
