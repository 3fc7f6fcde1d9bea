// The record that carries a SCSI command through the controller to one device.
#pragma once

#include "protocol/integers.h"

struct PASS_THRU_REQ {
    u8 device;  // device_address
    u8 flags;
    le16 transfer_length;  // bytes, bits 0 to 15
    le32 data_address;     // linear
    u8 cdb_length;         // the high nibble holds bits 16 to 19 of the transfer length
    u8 sense_length;       // wanted when sent, returned afterwards
    std::array<u8, 12> cdb;
    std::array<u8, 64> sense;
    u8 status;
    u8 reserved;
};
static_assert(sizeof(PASS_THRU_REQ) == 88);

// The low nibble of flags. The high nibble is a code for the controller that the caller chooses.
inline constexpr u8 kDataIn = 0x01;
inline constexpr u8 kDataOut = 0x02;
inline constexpr u8 kDirectionMask = 0x03;
inline constexpr u8 kEarlyStatus = 0x04;  // the command returns at once; `status` tells the end

// Values of status.
inline constexpr u8 kScsiGood = 0x00;
inline constexpr u8 kScsiCheckCondition = 0x02;
inline constexpr u8 kSelectionTimeout = 0x0E;
inline constexpr u8 kCommandTimeout = 0x0F;
inline constexpr u8 kStillRunning = 0x7F;  // preset by the host
