#pragma once

#include "platform/types.h"

namespace platform {

// Whole seconds since some moment before the program started.
u32 clock_s();

void delay_ms(u32 milliseconds);

// A loop that polls nothing but memory calls this once a turn, so that the devices get on.
void idle();

struct DateTime {
    int year;   // in full
    int month;  // 1 to 12
    int day, hour, minute, second;
};
DateTime local_time();

}  // namespace platform
