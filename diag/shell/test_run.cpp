/*
 * Gives test runs their result window, their question about stopping and their closing message.
 * report_test_error sets error_seen and report_completion chooses its text by it, so a run must
 * clear the flag at its start or it inherits an earlier failure.
 */
#include "diag/shell/test_run.h"

#include <algorithm>

#include "diag/shell/boxes.h"

namespace diag {

using namespace screen;

bool error_seen = false;

bool confirm_termination() { return ask_yes_no(" Do you want to terminate the test ?", kTerminateHelp); }

Window open_result_window(Rect place) { return {place, Look::alert, Border::twin}; }

Window open_device_result_window(std::size_t devices) {
    // 2 devices give a height of 5; from 5 devices on it stays at 8.
    return open_result_window({14, 4, std::min(static_cast<int>(devices) + 3, 8), 72});
}

void print_result_line(Window& results, std::string_view text) {
    results.append(text);
    results.append("\n");
}

void report_test_error() {
    error_seen = true;
    wait_with_help_line(" An Error occured during the test press any key to continue");
}

void report_completion() {
    const Window help = show_help_line(
        error_seen ? " Test has been completed with errors, press any key to return to the menu"
                   : " Test has been completed succesfully, press any key to return to the menu");
    wait_key();
}

}  // namespace diag
