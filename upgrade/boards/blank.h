// A blank board runs no firmware, so its flash chip is erased and programmed from here.
#pragma once

#include <span>
#include <string>

#include "qellib/470lib/pci_info.h"

namespace upgrade {

// Writes every record of the files that is built for the board, which the operator knows by that number.
// Fails if there was none. A file that is refused leaves the chip as it was.
[[nodiscard]] bool BlankFlashOneCard(int number, const qellib::PCI_INFO& board,
                                     std::span<const std::string> ImageInfo);

}  // namespace upgrade
