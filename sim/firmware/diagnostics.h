// The diagnostic mode, in which the firmware tests the board and does nothing else.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

inline constexpr u16 kWrongMode = 0x01FF;

// Tests run in the diagnostic mode only, and every other command outside it only.
bool suits_mode(const Controller& controller, const Command& command);

Reply switch_diagnostic_mode(Controller& controller, const Command& command);
Reply run_board_test(Controller& controller, const Command& command);

}  // namespace sim
