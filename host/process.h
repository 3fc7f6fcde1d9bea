// What the rest of host/ needs of the process it runs in. host/process/ defines this, together with the
// seam's console input, display, keyboard and ends, for a terminal; the test harness does so for a test.
#pragma once

#include <string>
#include <string_view>

namespace host {

inline constexpr int kExitFailure = 70;
inline constexpr int kExitBadSetup = 78;

void write_output(std::string_view code_page_437);

// Ends the run with one line on standard error.
[[noreturn]] void abort_run(int status, const std::string& line);

}  // namespace host
