/*
 * Builds the line that identifies the current controller in the tools' text files.
 */
#include "config/tools/report.h"

#include "config/views/title.h"
#include "platform/format.h"

namespace config {

std::string report_controller_line(std::string (*pci_board)(const CLTR&)) {
    using platform::format;
    const CLTR& c = current();
    const std::string size = format("\n\n     %d Channel - %2d Target ", c.channels, shown_targets());
    // Returns early because the handed-in function writes the firmware version as well as the
    // board.
    if (c.bus == Bus::pci) return size + pci_board(c);
    // An external controller is tested for first, as its text has no slot number.
    const std::string board = c.external()         ? " QEL470S "
                              : c.bus == Bus::eisa ? format(" QEL470  in Slot %d", c.slot + 1)
                                                   : format(" QEL470M in Slot %d", c.slot + 1);
    return size + board + format("  Firmware version %d.%d\n", c.major(), c.minor());
}

}  // namespace config
