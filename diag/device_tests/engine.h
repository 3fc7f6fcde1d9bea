// Runs an I/O test on several devices at once, with a progress line for each.
#pragma once

#include "diag/device_tests/slots.h"

namespace diag {

enum class TestKind { quick, nondestructive, destructive };

struct IoTest {
    TestKind kind;
    const char* header;
    TestSlots test_slots;
};

// False if the user stopped it. A device for which there is no memory is taken out of the test.
bool run_device_tests(IoTest& test);

}  // namespace diag
