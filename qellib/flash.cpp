#include "qellib/flash.h"

#include <optional>

#include "platform/console.h"
#include "platform/memory.h"
#include "protocol/flash.h"
#include "protocol/registers.h"
#include "qellib/qelpg.h"
#include "qellib/wait.h"

namespace qellib {
namespace {

using namespace flash_chip;
using qelpg::MoveMemory2HighMemArea;

platform::Resident<u32> Flash32BitScratch;

void write(u32 address, u32 width, u32 value) {
    *Flash32BitScratch = value;
    MoveMemory2HighMemArea(Flash32BitScratch.address(), address, width);
}

void select_lane(FlashChip chip, u32 lane) { write(chip.ControlReg + bridge::kByteLane, 4, lane); }

// The bridge addresses the window by dwords; the chip gets its two lowest address bits from the lane.
void Write08Bits2DoreRazava(FlashChip chip, u32 Offset, u8 Value) {
    constexpr u32 kLaneBits = 3;
    const u32 address = chip.FlashBase + Offset;
    select_lane(chip, address & kLaneBits);
    write(address & ~kLaneBits, 1, Value);
    select_lane(chip, 0);
}

void Set08BitFlashMode(FlashChip chip, u32 Offset, u8 Mode) {
    select_lane(chip, 0);
    write(chip.FlashBase + Offset, 1, Mode);
}

void Reset08BitsFlash(FlashChip chip) { Set08BitFlashMode(chip, 0, kReadArray); }
void Clear08BitFlashStsReg(FlashChip chip) { Set08BitFlashMode(chip, 0, kClearStatus); }

u32 read_in_mode(FlashChip chip, u8 mode, u32 width) {
    Set08BitFlashMode(chip, 0, mode);
    select_lane(chip, 0);
    MoveMemory2HighMemArea(chip.FlashBase, Flash32BitScratch.address(), width);
    return *Flash32BitScratch;
}

u32 Read08BitFlashMfgId(FlashChip chip) { return read_in_mode(chip, kReadIdentifier, 4); }
u8 Read08BitFlashStsReg(FlashChip chip) { return low_byte(read_in_mode(chip, kReadStatus, 1)); }

// No value if the chip stays busy.
std::optional<u8> final_status(FlashChip chip) {
    u8 status = 0;
    if (!wait_until([&] { return (status = Read08BitFlashStsReg(chip)) & kReady; })) return std::nullopt;
    return status;
}

// The error bits stay set until they are cleared, so the last status speaks for a whole range.
FlashResult conclude(FlashChip chip, std::optional<u8> status) {
    Clear08BitFlashStsReg(chip);
    Reset08BitsFlash(chip);
    if (!status) return FlashResult::failed;
    if (*status & kVoltageLow) return FlashResult::voltage_low;
    return *status & (kEraseFailed | kProgramFailed) ? FlashResult::failed : FlashResult::success;
}

}  // namespace

FlashResult Erase08BitsFlashBlock(FlashChip chip, u32 Offset) {
    Reset08BitsFlash(chip);
    Read08BitFlashMfgId(chip);
    Clear08BitFlashStsReg(chip);
    Reset08BitsFlash(chip);
    Set08BitFlashMode(chip, Offset, kEraseBlock);
    Set08BitFlashMode(chip, Offset, kConfirmErase);
    return conclude(chip, final_status(chip));
}

FlashResult Program08BitsFlashBlock(FlashChip chip, u32 FlashOff, std::span<const u8> bytes) {
    constexpr u32 kBytesPerReport = 256;
    platform::print("\n");
    Reset08BitsFlash(chip);
    std::optional<u8> status = kReady;
    for (u32 i = 0; i < bytes.size() && status; ++i) {
        Write08Bits2DoreRazava(chip, FlashOff, kProgramByte);
        Write08Bits2DoreRazava(chip, FlashOff + i, bytes[i]);
        status = final_status(chip);
        if (i % kBytesPerReport == 0) platform::print("\rProgramming Flash Offset %xH ", FlashOff + i);
    }
    return conclude(chip, status);
}

void Read08BitsFlashBlock(FlashChip chip, u32 FlashOff, std::span<u8> into) {
    Reset08BitsFlash(chip);
    MoveMemory2HighMemArea(chip.FlashBase + FlashOff, platform::get_phy_addr(into.data()), into.size());
}

}  // namespace qellib
