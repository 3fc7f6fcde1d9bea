// As much of SCSI as the programs speak to the devices behind a controller.
#pragma once

#include <algorithm>
#include <string>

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

template <std::size_t N>
std::string text_of(const std::array<char, N>& field) {
    return {field.begin(), std::ranges::find(field, '\0')};
}

struct CapacityData {
    be32 last_block, block_length;
};
static_assert(sizeof(CapacityData) == 8);

// A tape drive whose two limits are equal has blocks of that fixed length.
struct BlockLimits {
    be32 longest;  // in its low 24 bits
    std::array<u8, 2> shortest;
    std::array<u8, 2> unused;

    u32 maximum() const { return longest & 0xFFFFFF; }
    u16 minimum() const { return make_word(shortest[0], shortest[1]); }
};
static_assert(sizeof(BlockLimits) == 8);

enum SenseKey : u8 { kIllegalRequest = 5, kBlankCheck = 8 };

// The head of the sense data.
struct Sense {
    std::array<u8, 2> header;
    u8 flags_and_key;
    be32 information;
    u8 additional_length;
    be32 command_information;
    u8 code, qualifier;

    u8 key() const { return flags_and_key & 0x0F; }
    bool end_of_medium() const { return flags_and_key & 0x40; }
    bool write_protected() const { return code == 0x27 && qualifier == 0; }
};
static_assert(sizeof(Sense) == 14);

// READ(6) or WRITE(6) for a tape: so many blocks of the fixed length, or one record of so many bytes.
constexpr std::array<u8, 6> tape_cdb(Operation operation, bool fixed, u32 amount) {
    return {operation, fixed, low_byte(amount >> 16), low_byte(amount >> 8), low_byte(amount), 0};
}

// READ(10) or WRITE(10).
constexpr std::array<u8, 10> block_cdb(Operation operation, u32 block, u16 blocks) {
    return {operation,       0, low_byte(block >> 24), low_byte(block >> 16), low_byte(block >> 8),
            low_byte(block), 0, high_byte(blocks),     low_byte(blocks),      0};
}

}  // namespace scsi
