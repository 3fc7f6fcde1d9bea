// The configuration as a controller stores it, in its two forms, and the label kept beside it.
#pragma once

#include "protocol/device.h"

inline constexpr int kOlderSysDrives = 8;
inline constexpr int kMaxSysDrives = 32;
inline constexpr int kMaxArms = 8;
inline constexpr int kMaxSpans = 4;

enum SysDriveState : u8 { kDriveCreated = 1, kDriveOnline = 3, kDriveCritical = 4, kDriveOffline = 0xFF };

// The RAID byte: the level (0, 1, 3, 5, 6 or 7) with the write policy on top.
inline constexpr u8 kWriteBack = 0x80;
constexpr u8 raid_level(u8 raid_byte) { return raid_byte & 0x7F; }

// The initialisation mark. The newer form writes 0 for kNotInitialized.
inline constexpr u8 kNotInitialized = 0x80;
inline constexpr u8 kInitialized = 0x81;

struct SD_SPAN {
    u8 channel, target;
    std::array<u8, 2> reserved;
    le32 first_block, blocks;
};
static_assert(sizeof(SD_SPAN) == 12);

// Arm k lies, in every span, on member k of the pack spanned.
struct SD_ARM {
    u8 span_count;  // the same in every arm of a drive
    std::array<u8, 3> reserved;
    std::array<SD_SPAN, kMaxSpans> spans;
};
static_assert(sizeof(SD_ARM) == 52);

struct SYS_DRIVE {
    u8 state, raid;
    u8 vdrives;  // arms in use
    u8 init_mark;
    std::array<SD_ARM, kMaxArms> arms;
};
static_assert(sizeof(SYS_DRIVE) == 420);

struct OLD_CONFIG {
    u8 drive_count;
    std::array<u8, 3> reserved;
    std::array<SYS_DRIVE, kOlderSysDrives> drives;
    std::array<std::array<P_D_E, kOlderTargets>, kMaxChannels> devices;
};
static_assert(sizeof(OLD_CONFIG) == 3784);

struct NEW_SPAN {
    le32 first_block, blocks;          // one pair for all arms
    std::array<u8, kMaxArms> devices;  // device_address of each arm
};

struct NEW_SYS_DRIVE {
    u8 state;
    std::array<u8, 3> reserved;
    u8 raid, arm_count, span_count, init_mark;
    std::array<NEW_SPAN, kMaxSpans> spans;
};
static_assert(sizeof(NEW_SYS_DRIVE) == 72);

struct NEW_CONFIG {
    u8 drive_count;
    std::array<u8, 3> reserved;
    std::array<NEW_SYS_DRIVE, kMaxSysDrives> drives;
    std::array<std::array<PHYS_DRV, kMaxTargets>, kMaxChannels> devices;
};
static_assert(sizeof(NEW_CONFIG) == 3108);

struct CONFIG_LABEL {
    std::array<char, 64> signature;
    le32 stamp, reserved;
};
static_assert(sizeof(CONFIG_LABEL) == 72);
