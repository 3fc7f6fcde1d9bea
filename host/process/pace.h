// Keeps virtual time in step with the wall clock, and the terminal alive while it passes.
#pragma once

#include <functional>

#include "sim/pc/clock.h"

namespace host {

enum class Pace { wall_clock, fast };
void keep_pace(sim::Clock& clock, Pace pace);

// Services the terminal, if it has not been for a frame's time.
void tend_terminal();

// Runs something that blocks until the user acts. At wall-clock pace the machine runs on meanwhile.
void wait_for_user(const std::function<void()>& block);

}  // namespace host
