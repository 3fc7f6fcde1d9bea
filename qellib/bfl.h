// Boards whose flash has never been programmed. They run no firmware, so discovery cannot see them.
#pragma once

#include <vector>

#include "qellib/470lib/pci_info.h"

namespace qellib {

// Their bridges. Each gets a line of output, numbered on from the TotalQel working controllers.
std::vector<PCI_INFO> InitAllBlankTqel(int MaxBlankTqel, int TotalQel);

}  // namespace qellib
