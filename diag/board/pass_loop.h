// A run of board tests.
#pragma once

#include <functional>
#include <vector>

#include "diag/board/steps.h"

namespace diag {

// Asks how many passes, and makes them. After any step, a waiting key puts the question whether to stop.
void run_passes(const std::vector<const BoardStep*>& steps, const std::function<bool()>& confirm_stop);

}  // namespace diag
