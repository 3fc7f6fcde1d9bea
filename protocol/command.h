// The command record, its opcodes and its statuses: the same on every bus.
#pragma once

#include "protocol/integers.h"

enum CommandCode : u8 {
    CMD_READ = 0x02,
    CMD_WRITE = 0x03,
    CMD_PASSTHRU = 0x04,
    CMD_ENQUIRY = 0x05,
    CMD_WRITECONFIG = 0x06,
    CMD_READCONFIG = 0x07,
    CMD_FLUSH = 0x0A,
    CMD_READBBT = 0x0B,
    CMD_PROGRESS = 0x0C,
    CMD_FORMATPOLL = 0x0D,
    CMD_CHECK = 0x0F,
    CMD_STARTDEV = 0x10,
    CMD_DEVSTATE = 0x14,
    CMD_REBUILD = 0x16,
    CMD_ERRTABLE = 0x17,
    CMD_SYSDRVINFO = 0x19,
    CMD_CHECKRESTORE = 0x1B,
    CMD_ENQUIRY2 = 0x1C,
    CMD_STARTCHECK = 0x1E,
    CMD_LOADIMAGE = 0x20,
    CMD_STOREIMAGE = 0x21,
    CMD_PROGRAM = 0x22,
    CMD_BADDATA = 0x25,
    CMD_INITSYSDRV = 0x28,
    CMD_INITSTATUS = 0x29,
    CMD_ADDCAPACITY = 0x2A,
    CMD_MISC = 0x2B,
    CMD_DIAGMODE = 0x31,
    CMD_DIAGTEST = 0x32,
    CMD_READ32 = 0x33,
    CMD_WRITE32 = 0x34,
    CMD_READNVCONFIG = 0x38,
    CMD_WRITEPARAMS = 0x3C,
    CMD_READPARAMS = 0x3D,
    CMD_WRITELABEL = 0x49,
    CMD_READNVCONFIG2 = 0x4D,
    CMD_READCONFIG2 = 0x4E,
    CMD_WRITECONFIG2 = 0x4F,
    CMD_DEVSTATE2 = 0x50,
    CMD_ENQUIRY3 = 0x53,
    CMD_BBUSTATUS = 0x70,
    CMD_BBUCONTROL = 0x71,
};

// What a nonzero status means depends on the command, so some values have several names.
using Status = u16;
inline constexpr Status kSuccess = 0x0000;
inline constexpr Status kBatteryNotInstalled = 0x0001;
inline constexpr Status kConfigChecksumError = 0x0002;
inline constexpr Status kDeviceNotReady = 0x0002;
inline constexpr Status kNoSuchDevice = 0x0102;
inline constexpr Status kUnknownOpcode = 0x0104;
inline constexpr Status kConfigCopiesDiffer = 0x0105;
inline constexpr Status kConfiguredDeviceMissing = 0x0106;
inline constexpr Status kRebuildRunning = 0x0106;
inline constexpr Status kBatteryBusy = 0x0106;
inline constexpr Status kLabelAccepted = 0x0109;

// The identifier of a command that the program waits for; a queued one carries its slot number.
inline constexpr u8 kWaitedCmdId = 1;

// The record carries no length: each opcode has a data record of fixed size.
struct MBXCMD {
    u8 Opcode, CmdId;
    u8 b2, b3, b4, b5, b6, b7;
    le32 SystemAddr;  // linear address of the data record, 0 without one
    u8 b12;
};
static_assert(sizeof(MBXCMD) == 13);

// CMD_LOADIMAGE and CMD_STOREIMAGE.
struct MBXCMD_STIMAGE {
    u8 Opcode, CmdId;
    le16 NoofBytes;
    le32 Offset;  // in the controller's image memory
    le32 SystemAddr;
    u8 Rsvd;
};
static_assert(sizeof(MBXCMD_STIMAGE) == sizeof(MBXCMD));

enum MiscSubOpcode : u8 { kProgramImage = 1, kReadDescriptorTable = 2, kWriteDescriptorTable = 3 };

struct MBXCMD_MISC_PROGRAMIMAGE {
    u8 Opcode, CmdId, SubOpcode;
    u8 ProgramBootBlk;  // 0 spares the boot block
    std::array<u8, 9> Rsvd;
};
static_assert(sizeof(MBXCMD_MISC_PROGRAMIMAGE) == sizeof(MBXCMD));

struct MBXCMD_MISC_FWDESC {
    u8 Opcode, CmdId, SubOpcode;
    std::array<u8, 5> Rsvd0;
    le32 SystemAddr;
    u8 Rsvd1;
};
static_assert(sizeof(MBXCMD_MISC_FWDESC) == sizeof(MBXCMD));
