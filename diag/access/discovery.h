// The search for controllers: in the EISA slots, on the PCI bus, then in the Micro Channel slots.
#pragma once

#include <cstddef>

namespace diag {

// Fills cltr with those that answer, eight at most, and returns how many they are.
std::size_t init_all_qel();

}  // namespace diag
