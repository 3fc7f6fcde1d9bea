// A controller that stops answering ends in the fatal box, not in a program that hangs.
#pragma once

#include "platform/types.h"

namespace config {

inline constexpr u32 kCommandLimitS = 60;
inline constexpr u32 kLongOperationLimitS = 8 * 60 * 60;

// Each limit counts from a stamp of its own.
void stamp_command();
void stamp_long_operation();
void cmd_watchdog(u32 limit_s = kCommandLimitS);

void wait_under_watchdog(auto ready) {
    stamp_command();
    while (!ready()) cmd_watchdog();
}

}  // namespace config
