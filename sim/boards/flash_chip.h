// An 8-bit flash chip as the host sees it when no firmware stands in between.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

class FlashChip {
public:
    explicit FlashChip(Controller& controller) : controller_{controller} {}

    u8 read(u32 address);
    void write(u32 address, u8 value);

private:
    enum class Mode { array, identifier, status, erase_setup, program_setup };

    bool busy() const { return controller_.clock.now_ns() < ready_at_ns_; }
    void obey(u8 command);
    bool start(u32 address, u64 duration_ns, const std::set<u32>& failing_blocks, u8 failure);
    void erase(u32 address);
    void program(u32 address, u8 value);

    Controller& controller_;
    Mode mode_ = Mode::array;
    u8 errors_ = 0;  // of the status register; they stay until cleared
    u64 ready_at_ns_ = 0;
    bool changed_ = false;
};

}  // namespace sim
