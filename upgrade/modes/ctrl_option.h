// -c ctrl=img1,img2,...
#pragma once

#include <span>
#include <string_view>

#include "qellib/470lib/pci_info.h"

namespace upgrade {

// The blank boards are numbered behind the working controllers. Fails if there is nothing to flash;
// declining the files ends the run, as declining to program does.
[[nodiscard]] bool CtrlOption(int TotalQels, std::span<const qellib::PCI_INFO> PciInfo,
                              std::string_view CtrlParam);

}  // namespace upgrade
