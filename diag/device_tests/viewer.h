// The bad block table of one device: on the screen, and then in a file.
#pragma once

#include "diag/device_tests/slots.h"

namespace diag {

// Asks for one device after another, for as long as the user wants.
void offer_bad_block_tables(const TestSlots& test_slots);

}  // namespace diag
