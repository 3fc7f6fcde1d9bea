#pragma once

#include "platform/clock.h"

namespace qellib {

// Polls a board until the condition holds. False if the board has not got there in five minutes.
[[nodiscard]] bool wait_until(auto condition) {
    constexpr u32 kLimitS = 300;
    const u32 start_s = platform::clock_s();
    while (!condition())
        if (platform::clock_s() - start_s >= kLimitS) return false;
    return true;
}

}  // namespace qellib
