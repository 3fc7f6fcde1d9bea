#include "sim/boards/flash_chip.h"

#include <algorithm>
#include <utility>

#include "sim/stop.h"

namespace sim {
namespace {

constexpr u32 kBlockSize = 0x10000;
constexpr u64 kEraseNs = 300 * kMillisecond, kProgramNs = 6 * kMicrosecond;
constexpr std::array<u8, 2> kIdentifier{0x89, 0xA6};

constexpr u8 kReadArray = 0xFF, kReadIdentifier = 0x90, kReadStatus = 0x70, kClearStatus = 0x50;
constexpr u8 kErase = 0x20, kConfirm = 0xD0, kProgram = 0x40;
constexpr u8 kReady = 0x80, kEraseFailed = 0x20, kProgramFailed = 0x10, kVoltageLow = 0x08;

}  // namespace

// The first look at a busy chip finds it busy; the time passes behind that look.
u8 FlashChip::read(u32 address) {
    if (mode_ == Mode::array) return controller_.flash.contents()[address];
    if (mode_ == Mode::identifier) return kIdentifier[address % kIdentifier.size()];
    if (!busy()) return kReady | errors_;
    controller_.clock.advance(ready_at_ns_ - controller_.clock.now_ns());
    return 0;
}

void FlashChip::write(u32 address, u8 value) {
    if (busy() && value != kReadStatus) stop("flash chip written while busy");
    if (mode_ == Mode::program_setup) return program(address, value);
    if (mode_ != Mode::erase_setup) return obey(value);
    if (value != kConfirm) stop("flash erase not confirmed");
    erase(address);
}

// Keeping the state after every byte would take too long; the return to reading ends a piece of work.
void FlashChip::obey(u8 command) {
    switch (command) {
        case kReadStatus: mode_ = Mode::status; break;
        case kReadIdentifier: mode_ = Mode::identifier; break;
        case kProgram: mode_ = Mode::program_setup; break;
        case kErase: mode_ = Mode::erase_setup; break;
        case kClearStatus: errors_ = 0; break;
        case kReadArray:
            mode_ = Mode::array;
            if (std::exchange(changed_, false)) controller_.flash.commit();
            break;
        default: stop("unknown command written to the flash chip");
    }
}

// False if the operation is to fail, and so to have no effect.
bool FlashChip::start(u32 address, u64 duration_ns, const std::set<u32>& failing_blocks, u8 failure) {
    mode_ = Mode::status;
    ready_at_ns_ = controller_.clock.now_ns() + duration_ns;
    const bool powered = controller_.description.programming_voltage;
    if (!powered || failing_blocks.contains(address / kBlockSize)) {
        errors_ |= powered ? failure : failure | kVoltageLow;
        return false;
    }
    changed_ = true;
    return true;
}

void FlashChip::erase(u32 address) {
    if (start(address, kEraseNs, controller_.description.unerasable_blocks, kEraseFailed))
        std::fill_n(&controller_.flash.contents()[address / kBlockSize * kBlockSize], kBlockSize, kErased);
}

// Only an erase sets a bit again.
void FlashChip::program(u32 address, u8 value) {
    if (start(address, kProgramNs, controller_.description.unwritable_blocks, kProgramFailed))
        controller_.flash.contents()[address] &= value;
}

}  // namespace sim
