// As much of SCSI as the programs speak to the devices behind a controller.
#pragma once

#include "protocol/integers.h"

namespace scsi {

enum Operation : u8 {
    kTestUnitReady = 0x00,
    kRewind = 0x01,
    kFormatUnit = 0x04,
    kReadBlockLimits = 0x05,
    kRead6 = 0x08,
    kWrite6 = 0x0A,
    kWriteFilemarks = 0x10,
    kInquiry = 0x12,
    kModeSelect = 0x15,
    kErase = 0x19,
    kModeSense = 0x1A,
    kSendDiagnostic = 0x1D,
    kReadCapacity = 0x25,
    kRead10 = 0x28,
    kWrite10 = 0x2A,
};

enum DeviceType : u8 { kDisk = 0, kTape = 1, kProcessor = 3, kCdrom = 5 };
inline constexpr u8 kDeviceTypeMask = 0x1F;

// Unlike the controller, SCSI puts the most significant byte first.
class be32 {
public:
    be32() = default;
    constexpr be32(u32 value)
        : bytes_{low_byte(value >> 24), low_byte(value >> 16), low_byte(value >> 8), low_byte(value)} {}
    constexpr operator u32() const {
        return u32{bytes_[0]} << 24 | bytes_[1] << 16 | bytes_[2] << 8 | bytes_[3];
    }

private:
    std::array<u8, 4> bytes_;
};

struct InquiryData {
    u8 type;  // under kDeviceTypeMask
    std::array<u8, 7> reserved;
    std::array<char, 8> vendor;  // the texts are padded with blanks, not terminated
    std::array<char, 16> product;
    std::array<char, 4> revision;
};
static_assert(sizeof(InquiryData) == 36);

struct CapacityData {
    be32 last_block, block_length;
};
static_assert(sizeof(CapacityData) == 8);

// READ(10) or WRITE(10).
constexpr std::array<u8, 10> block_cdb(Operation operation, u32 block, u16 blocks) {
    return {operation,       0, low_byte(block >> 24), low_byte(block >> 16), low_byte(block >> 8),
            low_byte(block), 0, high_byte(blocks),     low_byte(blocks),      0};
}

}  // namespace scsi
