// How each kind of board is recognised, and where its registers lie.
#pragma once

#include "protocol/integers.h"

// Doorbell bits, alike on every attachment but Micro Channel.
namespace doorbell {
inline constexpr u8 kCommandPosted = 0x01;    // inbound, written
inline constexpr u8 kStatusTaken = 0x02;      // inbound, written
inline constexpr u8 kMailboxBusy = 0x01;      // inbound, read
inline constexpr u8 kStatusReady = 0x01;      // outbound; writing it back clears it
inline constexpr u8 kCommandAccepted = 0x02;  // outbound; writing it back clears it
}  // namespace doorbell

// Ports, relative to slot_base.
namespace eisa {
constexpr u16 slot_base(unsigned slot) { return static_cast<u16>(slot << 12); }

inline constexpr u16 kBoardId = 0xC80;  // kSignature, then the model byte
inline constexpr u16 kModel = 0xC83;
inline constexpr u16 kInterruptEnable = 0xC89;
inline constexpr u16 kInbound = 0xC8D;
inline constexpr u16 kDoorbellEnable = 0xC8E;
inline constexpr u16 kOutbound = 0xC8F;
inline constexpr u16 kMailbox = 0xC90;
inline constexpr u16 kStatusId = 0xC9D;
inline constexpr u16 kStatusLow = 0xC9E;
inline constexpr u16 kStatusHigh = 0xC9F;

inline constexpr std::array<u8, 3> kSignature{0x52, 0x5A, 0x00};
constexpr bool is_our_model(u8 model) { return (model & 0xF8) == 0x70; }
}  // namespace eisa

namespace mca {
inline constexpr unsigned kSlots = 8;

// Writing kSetupEnable + slot to the setup port shows that slot's POS registers; 0 hides them.
inline constexpr u16 kSetupPort = 0x96;
inline constexpr u8 kSetupEnable = 0x08;
inline constexpr u16 kPosIdLow = 0x100;
inline constexpr u16 kPosIdHigh = 0x101;
inline constexpr u16 kPosWindow = 0x102;
inline constexpr u16 kPosVariant = 0x104;
inline constexpr u16 kPosIoBase = 0x105;

inline constexpr u16 kAdapterVariant1 = 0x7E51;
inline constexpr u16 kAdapterVariant0 = 0x7E57;
inline constexpr u16 kAdapterEitherVariant = 0x7E65;  // kVariantBit of kPosVariant tells which
inline constexpr u8 kVariantBit = 0x40;

// The linear address of the shared memory window, and the I/O base, that the POS registers select.
constexpr u32 memmap(u8 pos_window) { return 0xC0000 + 0x2000 * ((pos_window & 0x3C) >> 2); }
constexpr u16 iomap(u8 pos_io_base) { return static_cast<u16>(0x1C00 + 0x2000 * (pos_io_base >> 3 & 7)); }

// In the window.
inline constexpr std::array<u8, 2> kRomSignature{0x55, 0xAA};
inline constexpr u32 kMailbox = 0x1890;  // its first byte reads 0 while it is free
inline constexpr u32 kStatusId = 0x189D;
inline constexpr u32 kStatusLow = 0x189E;
inline constexpr u32 kStatusHigh = 0x189F;

// Ports, relative to the I/O base.
inline constexpr u16 kAttention = 4;
inline constexpr u8 kCommandPosted = 0xD0;
inline constexpr u8 kStatusTaken = 0xD1;
inline constexpr u16 kControl = 5;
inline constexpr u8 kInterruptEnable = 0x01;
inline constexpr u8 kClearOnRead = 0x40;  // while set, reading kFlags clears kStatusReady
inline constexpr u16 kFlags = 7;
inline constexpr u8 kStatusReady = 0x02;
}  // namespace mca

namespace pci {
inline constexpr u16 kBiosSignature = 0x4350;  // "PC"
inline constexpr u16 kTarlo = 0x7E53;

// Device ids. A board in recovery runs from its boot block because the rest of its flash is corrupt.
inline constexpr u16 kIoBoardOlder = 0x0001;
inline constexpr u16 kIoBoard = 0x0002;
inline constexpr u16 kMemoryBoard = 0x0010;
inline constexpr u16 kMemoryBoardInRecovery = 0x0011;

// The 21285 bridge is another maker's chip; the subsystem ids tell our board.
inline constexpr u16 kBridgeVendor = 0x1011;
inline constexpr u16 kBridgeDevice = 0x1065;
inline constexpr u16 kBridgeBoard = 0x0020;
inline constexpr u16 kBridgeBoardInRecovery = 0x0021;

// While its flash is blank, the board shows a second function with these ids on the bridge's bus.
inline constexpr u16 kBlankVendor = 0x1065;
inline constexpr u16 kBlankDevice = 0xBA55;

// Configuration space.
inline constexpr u8 kBase0 = 0x10;
inline constexpr u8 kBase1 = 0x14;
inline constexpr u8 kBase2 = 0x18;
inline constexpr u8 kSubsystemVendor = 0x2C;
inline constexpr u8 kSubsystemId = 0x2E;
inline constexpr u8 kExpansionRom = 0x30;
inline constexpr u8 kInterruptLine = 0x3C;
inline constexpr u16 kBaseIsIo = 0x0001;
inline constexpr u32 kExpansionRomEnable = 0x0001;
inline constexpr u16 kIoBaseMask = 0xFF80;
inline constexpr u16 kMemoryBaseMask = 0xFFF0;
}  // namespace pci

// Ports, relative to base register 0.
namespace pci_io {
inline constexpr u16 kMailbox = 0x00;
inline constexpr u16 kStatusId = 0x0D;
inline constexpr u16 kStatusLow = 0x0E;
inline constexpr u16 kStatusHigh = 0x0F;
inline constexpr u16 kInbound = 0x40;
inline constexpr u8 kReset = 0x08;  // inbound; reads back until the reset is over
inline constexpr u16 kOutbound = 0x41;
inline constexpr u16 kInterruptEnable = 0x43;
}  // namespace pci_io

// Memory above 1 MB, relative to base register 0.
namespace pci_memory {
inline constexpr u32 kInbound = 0x20;
inline constexpr u32 kOutbound = 0x2C;
inline constexpr u32 kInterruptMask = 0x34;
inline constexpr u8 kInterruptOff = 0xFF;
inline constexpr u8 kInterruptOn = 0xFB;
inline constexpr u32 kMailbox = 0x1000;
inline constexpr u32 kStatusDword = 0x1018;  // identifier, unused, status low, status high
}  // namespace pci_memory

// The same registers answer at the bridge's I/O base and at its memory base 0.
namespace bridge {
inline constexpr u16 kInterruptMask = 0x34;
inline constexpr u8 kInterruptOff = 0x04;
inline constexpr u8 kInterruptOn = 0x00;
inline constexpr u16 kMailbox = 0x50;
inline constexpr u16 kStatusDword = 0x5C;  // last mailbox byte, identifier, status low, status high
inline constexpr u16 kStatusWord = 0x5E;
inline constexpr u16 kInbound = 0x60;
inline constexpr u8 kMailboxFree = 0x01;  // inbound: the opposite sense of every other board
inline constexpr u16 kOutbound = 0x61;
inline constexpr u16 kByteLane = 0x68;
}  // namespace bridge
