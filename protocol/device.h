// What a controller knows of one physical device.
#pragma once

#include "protocol/integers.h"

inline constexpr int kMaxChannels = 5;
inline constexpr int kMaxTargets = 16;
inline constexpr int kOlderTargets = 7;  // per channel, in the older generation's tables
inline constexpr int kMaxDevices = kMaxChannels * kMaxTargets;

// Blocks at the end of every disk that lie outside the configuration.
inline constexpr u32 kNewLayoutReserve = 128, kOldLayoutReserve = 16;

// A controller stores DED, WOL, ONL and SBY; the rest exist only in the configuration utility.
enum DeviceState : u8 {
    DED = 0,  // dead; in an entry that is not present, not configured
    kNoDevice = 1,
    WOL = 2,  // write-only: being rebuilt
    ONL = 3,  // online: a working member of a pack
    RDY = 4,  // a disk in no pack
    OFL = 5,
    FMT = 6,  // picked for a low-level format
    TAP = 7,
    CDR = 8,
    UNF = 9,  // not ready, or formatted with another block length
    kFormatFinished = 10,
    kFormatFailed = 11,
    SBY = 16,  // standby
};

// Added to the state of CMD_STARTDEV when the controller uses the newer configuration form.
inline constexpr u8 kStartNewerForm = 0x20;

// The type of a saved device entry.
inline constexpr u8 kEntryDisk = 0xF1;
inline constexpr u8 kEntryTapeOrCdrom = 0xF2;

// Reply of CMD_DEVSTATE, and the device entry of the older configuration form.
struct P_D_E {
    u8 present, type, cfg_status, status, identifier, syncper, syncoff, error_cnt;
    le32 size;  // blocks
};
static_assert(sizeof(P_D_E) == 12);

// Reply of CMD_DEVSTATE2, and the device entry of the newer configuration form.
struct PHYS_DRV {
    u8 present, type, status, extended_sts, modifier1, modifier2;
    le32 configured_size;  // blocks
};
static_assert(sizeof(PHYS_DRV) == 10);

// Reply of CMD_ERRTABLE. It counts through the targets that the controller has, channel by channel.
struct ErrorCounts {
    u8 parity, soft, hard, miscellaneous;
};
using ErrorTable = std::array<ErrorCounts, kMaxDevices>;
static_assert(sizeof(ErrorTable) == 320);

// Channel and target in one byte, as pass-through requests and the newer form name a device.
constexpr u8 device_address(int channel, int target) { return low_byte(channel << 4 | (target & 0x0F)); }
constexpr u8 channel_of(u8 address) { return address >> 4; }
constexpr u8 target_of(u8 address) { return address & 0x0F; }
