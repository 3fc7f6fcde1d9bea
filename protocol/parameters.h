// The controller's parameter block. Bits and bytes without a name here pass through unchanged.
#pragma once

#include "protocol/integers.h"

struct CTRL_PARAMS {
    u8 hw_opts, mgmt_opts, reserved_2, ec_value;
    u8 phys_sector, log_sector;  // units of 512 bytes
    u8 stripe_factor;            // 1, 2, 4 or 8
    u8 io_opts;
    u8 rebuild_rate;  // 0 to 50
    u8 reserved_9;
    u8 segment_mult, stripe_mult;  // times stripe_factor: blocks
    std::array<u8, 8> chan_xfer;
    u8 spinup_mode, devs_per_spin;
    u8 spin_delay_1, spin_delay_2;  // seconds
    std::array<u8, 4> reserved_24;
    u8 target_opts, sense_opts, direct_cmd_op, passthru_cmd_op;
    std::array<u8, 4> reserved_32;
    u8 host_opts, iop_value;
    std::array<u8, 2> reserved_38;
    std::array<std::array<u8, 6>, 2> serial_port;
    std::array<u8, 12> reserved_52;

    bool operator==(const CTRL_PARAMS&) const = default;
};
static_assert(sizeof(CTRL_PARAMS) == 64);

// hw_opts
inline constexpr u8 kActiveNegation = 0x02;

// mgmt_opts
inline constexpr u8 kStorageWorksFaultMgmt = 0x01;
inline constexpr u8 kNoDisconnectOnFirstCommand = 0x04;
inline constexpr u8 kEnclosureMgmt = 0x10;
inline constexpr u8 kAutomaticRebuild = 0x20;
inline constexpr u8 kOperationalFaultMgmt = 0x40;

// io_opts
inline constexpr u8 kReadAhead = 0x01;
inline constexpr u8 kSuperReadAhead = 0x08;
inline constexpr u8 kTrueVerification = 0x20;
inline constexpr u8 kDiskWriteThrough = 0x40;
inline constexpr u8 kLeftSymmetric = 0x80;

// chan_xfer
inline constexpr u8 kRateCodeMask = 0x03;
inline constexpr u8 kNarrowBus = 0x04;
inline constexpr u8 kRateModifier = 0x08;
inline constexpr u8 kCommandTagging = 0x80;

enum SpinUpMode : u8 { kSpinUpAutomatic = 0, kSpinUpOnPower = 1, kSpinUpOnCommand = 2 };
