// The records and statuses of the long jobs: initialisation, consistency check, rebuild and migration.
#pragma once

#include <algorithm>
#include <span>

#include "protocol/command.h"
#include "protocol/configuration.h"

// Statuses of a consistency check.
inline constexpr Status kDependentDiskDead = 0x0002;
inline constexpr Status kInconsistent = 0x0003;

// Added to the system drive of CMD_STARTCHECK.
inline constexpr u8 kCheckRestores = 0x80;

// Reply of CMD_PROGRESS. A nonzero status means that nothing is running.
struct JobProgress {
    le16 sys_drive;  // only a rebuild fills in the high byte
    std::array<u8, 6> reserved;
    le32 blocks_remaining;
};
static_assert(sizeof(JobProgress) == 12);

// Reply of CMD_SYSDRVINFO.
struct SysDriveInfo {
    std::array<u8, 4> reserved_0;
    u8 state;
    std::array<u8, 3> reserved_5;
};
using SysDriveInfoTable = std::array<SysDriveInfo, kMaxSysDrives>;
static_assert(sizeof(SysDriveInfoTable) == 256);

// Reply of CMD_BADDATA: the blocks whose data a rebuild could not recover.
struct BadDataTable {
    static constexpr std::size_t kCapacity = 100;  // for each system drive

    std::array<u8, 4> reserved;
    std::array<u8, kMaxSysDrives> counts;
    std::array<std::array<le32, kCapacity>, kMaxSysDrives> blocks;
    std::array<u8, 484> unused;

    std::span<const le32> listed(int sys_drive) const {
        return std::span{blocks[sys_drive]}.first(std::min<std::size_t>(counts[sys_drive], kCapacity));
    }
};
static_assert(sizeof(BadDataTable) == 13320);

// Sent with CMD_ADDCAPACITY.
struct AddedDevices {
    struct Entry {
        u8 channel, target;
    };

    u8 count;
    std::array<u8, 7> reserved;
    std::array<Entry, kMaxArms - 1> entries;
};
static_assert(sizeof(AddedDevices) == 22);
