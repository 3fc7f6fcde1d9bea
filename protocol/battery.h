// The battery backup unit.
#pragma once

#include "protocol/integers.h"

// The first parameter of CMD_BBUSTATUS and of CMD_BBUCONTROL, and the second of the latter.
inline constexpr u8 kBatteryReport = 0x10;
inline constexpr u8 kBatteryRecondition = 0x12;
inline constexpr u8 kBatteryStart = 1;

enum class BatteryState : u8 { reconditioned, reconditioning, needs_reconditioning, invalid };

// Reply of CMD_BBUSTATUS.
struct BatteryStatus {
    le16 charge_minutes;
    std::array<u8, 8> reserved_2;
    u8 flags;
    u8 reserved_11;

    BatteryState state() const { return BatteryState{low_byte(flags & 3u)}; }
};
static_assert(sizeof(BatteryStatus) == 12);
