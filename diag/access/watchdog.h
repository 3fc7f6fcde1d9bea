// No wait for the controller lasts for ever: when its time is up, the program stops with a message.
#pragma once

#include "platform/clock.h"

namespace diag {

inline constexpr u32 kWatchdogLimitS = 300;

void cmd_watchdog(u32 start_s, u32 limit_s);

void wait_until(auto condition, u32 limit_s = kWatchdogLimitS) {
    const u32 start_s = platform::clock_s();
    while (!condition()) cmd_watchdog(start_s, limit_s);
}

}  // namespace diag
