// -c ctrl=img1,img2,...
#pragma once

#include <span>
#include <string_view>

#include "qellib/470lib/pci_info.h"

namespace upgrade {

// What one list came to. A list that names no file to flash, or whose files are declined, ends nothing:
// the options after it still run.
enum class CtrlResult { flashed, no_file, declined, failed };

// The blank boards are numbered behind the working controllers.
[[nodiscard]] CtrlResult CtrlOption(int TotalQels, std::span<const qellib::PCI_INFO> PciInfo,
                                    std::string_view CtrlParam);

}  // namespace upgrade
