// Making good what a consistency check has found.
#pragma once

#include "protocol/bad_blocks.h"

namespace config {

inline constexpr const char* kConsistencyRestored =
    "Successfully restored consistency. Press any key to continue.";

// What a restore can and cannot do for these findings.
void warn_of_restore(const BadBlockTable& findings);

// Asks, then reads and rewrites the stripes around each finding: a write makes the controller compute
// the redundancy anew. For controllers with a mailbox.
void restore_consistency(int sys_drive, const BadBlockTable& findings);

}  // namespace config
