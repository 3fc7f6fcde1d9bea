// What the tools' text files say of where they come from.
#pragma once

#include <string>

#include "config/access/table.h"

namespace config {

inline constexpr const char* kReportTitle =
    "\n     *        TARLO Disk Array Controller - Configuration Utility         *";

// The current controller. Each file names a PCI board in a way of its own, which it hands in.
std::string report_controller_line(std::string (*pci_board)(const CLTR&));

}  // namespace config
