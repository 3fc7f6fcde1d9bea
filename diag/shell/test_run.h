// What every run of tests has, of the board or of devices: a way to stop it, a window of results, and a
// last word on whether anything failed.
#pragma once

#include <string_view>

#include "screen/window.h"

namespace diag {

// Cleared when a run starts, and set by whatever fails in it.
extern bool error_seen;

inline constexpr std::string_view kTerminateHint = " Hit any key to terminate the current test ";
inline constexpr std::string_view kTerminateHelp = " Select YES to terminate or NO to continue ";
bool confirm_termination();

screen::Window open_result_window(screen::Rect place);
screen::Window open_device_result_window(std::size_t devices);
void print_result_line(screen::Window& results, std::string_view text);

// Both wait for a key.
void report_test_error();
void report_completion();

}  // namespace diag
