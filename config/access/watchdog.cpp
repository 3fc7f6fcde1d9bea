/*
 * Ends a wait in the fatal box once the seconds since a stamp exceed a limit.
 */
#include "config/access/watchdog.h"

#include "config/shell/boxes.h"
#include "platform/clock.h"

namespace config {
namespace {

u32 cmd_start_time, long_op_start;

}  // namespace

void stamp_command() { cmd_start_time = platform::clock_s(); }
void stamp_long_operation() { long_op_start = platform::clock_s(); }

void cmd_watchdog(u32 limit_s) {
    // The limit picks the stamp: any value but kLongOperationLimitS counts from the command's.
    const u32 start = limit_s == kLongOperationLimitS ? long_op_start : cmd_start_time;
    if (platform::clock_s() - start > limit_s) fatal_box(kNotResponding);
}

}  // namespace config
