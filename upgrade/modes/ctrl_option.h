// -c ctrl=img1,img2,...
#pragma once

#include <span>
#include <string_view>

#include "qellib/470lib/pci_info.h"

namespace upgrade {

// The blank boards are numbered behind the working controllers. Declining the files is no failure.
[[nodiscard]] bool CtrlOption(int TotalQels, std::span<const qellib::PCI_INFO> PciInfo,
                              std::string_view CtrlParam);

}  // namespace upgrade
