/*
 * Models the keyboard controller's handshake with its A20 gate, and the Micro Channel slot setup.
 * The host must read the command port between two writes to the keyboard controller, or the
 * machine stops.
 */
#include "sim/pc/chipset.h"

#include "sim/stop.h"

namespace sim {
namespace {

constexpr u32 kCommandPort = 4;
constexpr u8 kInputFull = 0x02;
constexpr u8 kWriteOutputPort = 0xD1;
constexpr u8 kNoReset = 0x01, kA20Gate = 0x02;  // in the output port

constexpr u32 kFirstPosOffset = 0x100 - MicroChannelSetup::kFirstPort;
constexpr u8 kSetupEnable = 0x08;

}  // namespace

u32 KeyboardController::read(u32 offset, unsigned) {
    // The buffer shows as full for one read and is then empty, so a polling host always sees it
    // drain.
    if (offset != kCommandPort || !input_full_) return 0;
    input_full_ = false;
    return kInputFull;
}

void KeyboardController::write(u32 offset, unsigned, u32 value) {
    if (input_full_) stop("keyboard controller written while its input buffer is full");
    input_full_ = true;
    if (offset == kCommandPort) {
        // Any other command cancels a pending output port write.
        output_port_next_ = value == kWriteOutputPort;
    } else if (output_port_next_) {
        if (!(value & kNoReset)) stop("the keyboard controller was told to reset the processor");
        a20_ = value & kA20Gate;
        output_port_next_ = false;
    }
}

MicroChannelSetup::MicroChannelSetup() {
    for (PosRegisters& empty : slots_) empty.fill(0xFF);
}

u8 MicroChannelSetup::read8(u32 offset) {
    // Registers answer only while the enable bit is set; the same setup byte then selects the
    // slot.
    if (offset < kFirstPosOffset || !(setup_ & kSetupEnable)) return 0xFF;
    return slots_[setup_ % slots_.size()].at(offset - kFirstPosOffset);
}

void MicroChannelSetup::write8(u32 offset, u8 value) {
    if (offset != 0) no_register("the Micro Channel setup", "write", offset);
    setup_ = value;
}

}  // namespace sim
