/*
 * Builds the machine: each controller is made with the memory it kept, then plugged into the PC or
 * the ASPI manager as its attachment requires.
 */
#include "sim/machine.h"

#include "sim/boards/blank_bridge.h"
#include "sim/boards/mailbox_boards.h"
#include "sim/boards/scsi_board.h"
#include "sim/boards/serial_board.h"
#include "sim/stop.h"

namespace sim {
namespace {

std::unique_ptr<Board> plug_in(Pc& pc, AspiManager& aspi, Controller& controller) {
    switch (controller.description.attach) {
        case Attachment::eisa: return plug_eisa_board(pc, controller);
        case Attachment::mca: return plug_micro_channel_board(pc, controller);
        case Attachment::pci_io: return plug_pci_io_board(pc, controller);
        case Attachment::pci_memory: return plug_pci_memory_board(pc, controller);
        case Attachment::bridge: return plug_bridge_board(pc, controller);
        case Attachment::bridge_blank: return plug_blank_bridge_board(pc, controller);
        case Attachment::scsi: return plug_scsi_board(aspi, controller);
        case Attachment::serial: return plug_serial_board(pc, controller);
    }
    // There is no default case, so compilers can warn when an enumerator has no board here; only a
    // value outside the cases gets this far.
    stop("unknown attachment");
}

}  // namespace

Machine::Machine(const MachineDescription& description, std::vector<Nvram> kept) : pc{description.pc} {
    for (std::size_t i = 0; i < description.controllers.size(); ++i) {
        // `kept` needs an entry for every controller. Boards are given references to the
        // controllers, which hold because a deque does not move its elements when it grows at the
        // end.
        controllers.emplace_back(description.controllers[i], std::move(kept[i]), pc.clock);
        boards.push_back(plug_in(pc, aspi, controllers.back()));
    }
}

}  // namespace sim
