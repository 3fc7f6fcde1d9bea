// The devices' own self-tests, all at the same time.
#pragma once

namespace diag {

void run_self_tests();

}  // namespace diag
