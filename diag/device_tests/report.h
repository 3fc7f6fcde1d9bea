// An I/O test from its start to the last look at what it found.
#pragma once

#include "diag/device_tests/engine.h"

namespace diag {

void run_io_test(IoTest test);

}  // namespace diag
