// The two ways of having a system drive checked. Each shows the progress and the outcome.
#pragma once

namespace config {

// EISA and Micro Channel: the check is a queued command, and restoring is the host's work.
void check_queued(int sys_drive);

// Everywhere else the controller runs the check by itself, and can restore as it goes.
void check_direct(int sys_drive, bool restore);

}  // namespace config
