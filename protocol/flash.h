// What the newer boards keep in their flash, and the chip that holds it.
#pragma once

#include "protocol/integers.h"

enum ComponentType : u8 {
    kBootBlock = 1,
    kFirmware = 2,
    kBios = 3,
    kBcu = 4,  // the BIOS configuration utility
    kDiagnostics = 5,
    kBiosAndFirmware = 6,
    kI2O = 7,
    kDescriptorArea = 14,
    kFixedArea = 15,
};

// Here and below, months count from 0 and years are in full.
struct SYSIMAGEDESCRIPTORTBL {
    le32 Offset;  // in the flash and in the image memory
    le32 Size;    // 0 while the place is empty
    u8 RecordType, EncodingFormat;
    le16 BuildNo;
    u8 MajorVersion, MinorVersion, TurnNo, VendorId;
    u8 BldMonth, BldDate;
    le16 BldYear;
    u8 FlashedMonth, FlashedDate;
    le16 FlashedYear;
    std::array<le32, 10> Reserve;
};
static_assert(sizeof(SYSIMAGEDESCRIPTORTBL) == 64);

inline constexpr u8 kEncodingZipped = 1;
inline constexpr u8 kEncodingNormal = 2;

struct SYSFLASHDESCRIPTORTBL {
    le32 Signature, SerialNo;
    le16 NoofFlashes;
    u8 NoofImages, BootFromI2O;
    std::array<char, 4> CustomerId;
    u8 HwMfgMonth, HwMfgDate;
    le16 HwMfgYear;
    le32 HwMfgNum;
    char HwMfgType, HwMfgMemType;
    le16 HwMfgMem;
    std::array<char, 2> HwMfgRev;
    std::array<u8, 2> Reserved;
    std::array<SYSIMAGEDESCRIPTORTBL, 5> ImageDescriptor;
};
static_assert(sizeof(SYSFLASHDESCRIPTORTBL) == 352);

inline constexpr u32 kDescriptorTableSignature = 0x544F525A;  // "TORZ", from the top byte down

// The chip behind the bridge.
namespace flash_chip {
inline constexpr u32 kBlockSize = 0x10000;
inline constexpr u8 kErased = 0xFF;

inline constexpr u8 kReadArray = 0xFF;
inline constexpr u8 kReadIdentifier = 0x90;
inline constexpr u8 kReadStatus = 0x70;
inline constexpr u8 kClearStatus = 0x50;
inline constexpr u8 kEraseBlock = 0x20;
inline constexpr u8 kConfirmErase = 0xD0;
inline constexpr u8 kProgramByte = 0x40;

// Bits of the status register.
inline constexpr u8 kReady = 0x80;
inline constexpr u8 kEraseFailed = 0x20;
inline constexpr u8 kProgramFailed = 0x10;
inline constexpr u8 kVoltageLow = 0x08;
}  // namespace flash_chip
