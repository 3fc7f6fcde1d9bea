/*
 * Stops the program with a message once more than `limit_s` seconds have passed since `start_s`.
 */
#include "diag/access/watchdog.h"

#include "diag/shell/boxes.h"

namespace diag {

void cmd_watchdog(u32 start_s, u32 limit_s) {
    if (platform::clock_s() - start_s > limit_s)
        fatal_box(
            "Adapter not responding to commands.Cannot proceed further. Please verify the setup and try again.");
}

}  // namespace diag
