/*
 * Keeps the title window at the top of the utility, with the program version and, once a
 * controller is current, a line on its channels, targets, place and firmware. The line's layout
 * depends on the bus, and the PCI one is padded at run time because its model name varies in
 * length.
 */
#include "config/views/title.h"

#include <optional>

#include "config/access/table.h"
#include "config/shell/boxes.h"

namespace config {
namespace {

std::optional<Window> title_window;

std::string pci_line(const CLTR& c) {
    constexpr std::size_t kLength = 76;
    std::string line =
        format("%d Channel - %2d Target %s #%d ", c.channels, shown_targets(), pci_model_name(c), c.slot + 1);
    const std::string firmware = fw_at_least(2, 60) ? format("Firmware: %2d.%2.2d-%c-%d", c.major(),
                                                             c.minor(), c.firmware_letter, c.firmware_build)
                                                    : format("Firmware: %2d.%2.2d", c.major(), c.minor());
    // Pads with blanks so that the firmware text ends at column 76: a 24-character text starts
    // after 52. The max keeps a longer left part whole, and the line then grows instead.
    line.resize(std::max(line.size(), kLength - firmware.size()), ' ');
    return line + firmware;
}

std::string controller_line(const CLTR& c) {
    const int targets = shown_targets();
    switch (c.bus) {
        case Bus::eisa:
            return format(
                "%d Channel - %2d Target  QEL470E in Slot %d                     Firmware: %2d.%2.2d",
                c.channels, targets, c.slot + 1, c.major(), c.minor());
        case Bus::micro_channel:
            return format(
                "%d Channel - %2d Target  QEL470M  in Slot %d                    Firmware: %2d.%2.2d",
                c.channels, targets, c.slot + 1, c.major(), c.minor());
        case Bus::serial:
            return format(
                "%d Channel - %2d Target  QEL470S                               Firmware: %2d.%2.2d",
                c.channels, targets, c.major(), c.minor());
        case Bus::scsi:
            // Here `slot` is shown as the ID, unchanged; for the buses with slots it counts from 0
            // and is shown plus 1.
            return format(
                "%d Channel - %2d Target  QEL470S at ID %d                       Firmware: %2d.%2.2d",
                c.channels, targets, c.slot, c.major(), c.minor());
        case Bus::pci: break;
    }
    return pci_line(c);
}

}  // namespace

void draw_title() {
    title_window = screen::open_title_window();
    title_window->write(0, 1,
                        format("%s %s  %s", "TARLO Disk Array Controller - Configuration Utility, Ver. ",
                               kProgramVersion, "08/03/98"));
    // Without a controller, current() must not be asked, so the second line stays empty.
    if (curr_qel != kNoController) title_window->write(1, 1, controller_line(current()));
}

void close_title() { title_window.reset(); }

// Display only: `targets` itself stays 16, and the device grid still uses that number.
int shown_targets() { return current().targets == 16 ? 15 : current().targets; }

}  // namespace config
