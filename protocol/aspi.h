// The request blocks of an ASPI manager for DOS, and the two vendor commands that they carry to a
// SCSI-attached controller.
#pragma once

#include "protocol/integers.h"

namespace aspi {

enum Function : u8 { kHostInquiry = 0, kGetDeviceType = 1, kExecuteIo = 2 };
enum RequestStatus : u8 { kPending = 0, kDone = 1, kDoneWithError = 4 };

// In flags.
inline constexpr u8 kPost = 0x01;
enum Direction : u8 { kAsCommandSays = 0x00, kToHost = 0x08, kToTarget = 0x10, kNoData = 0x18 };

// The host adapter's status when the target moved another number of bytes than the request has room for.
inline constexpr u8 kLengthDiffered = 0x12;

// Preset where the manager is to fill in a status or a type.
inline constexpr u8 kUnset = 0xFF;

struct Header {
    u8 function, status, adapter, flags;
    le32 reserved;
};

struct HostInquiry {
    Header header;
    u8 adapter_count, own_id;
    std::array<char, 16> manager_name, adapter_name;
    std::array<u8, 16> adapter_parameters;
};
static_assert(sizeof(HostInquiry) == 58);

struct GetDeviceType {
    Header header;
    u8 target, lun, device_type;
};
static_assert(sizeof(GetDeviceType) == 11);

inline constexpr u8 kSenseLength = 18;

struct ExecuteIo {
    Header header;
    u8 target, lun;
    le32 data_length;
    u8 sense_length;
    le32 data, link;  // far pointers
    u8 cdb_length, adapter_status, target_status;
    le32 post_routine;  // far pointer
    std::array<u8, 34> workspace;
    std::array<u8, 10 + kSenseLength> cdb_and_sense;  // the sense data begins where the CDB ends
};
static_assert(sizeof(ExecuteIo) == 92);

inline constexpr u8 kControllerCommand = 0x20;
inline constexpr u8 kDeviceCommand = 0x21;

// Under this sense key, the sense code less its top bit and the qualifier are the command's status.
inline constexpr u8 kControllerSenseKey = 9;

}  // namespace aspi
