/*
 * Runs a list of board steps as many times as the user asks, with a status window above and a
 * result window below. run_step does the testing and writes the result lines.
 */
#include "diag/board/pass_loop.h"

#include <algorithm>

#include "diag/shell/test_run.h"
#include "platform/format.h"
#include "screen/form.h"
#include "screen/shell.h"

namespace diag {
namespace {

using namespace screen;

// Leaving with <ESC> gives one pass, not none. Only an entered 0 makes run_passes return without
// testing.
int ask_pass_count() {
    constexpr int kPreset = 1;
    const Window help = show_help_line("Enter the Value and hit <ENTER>,<ESC> to exit");
    Window form{{21, 26, 3, 28}, Look::normal, Border::twin};
    form.write(0, 1, "No of passes  :");
    Field pass_count{0, 17, 5, Field::Kind::digits, std::to_string(kPreset)};
    return run_form(form, pass_count) ? static_cast<int>(pass_count.number()) : kPreset;
}

void show_status(Window& status, int pass_count, int pass, const BoardStep& step) {
    status.clear();
    status.write(0, 1, platform::format("No of passes  : %d", pass_count));
    status.write(1, 1, platform::format("Current pass  : %d", pass));
    status.write(2, 1, step.label);
}

}  // namespace

void run_passes(const std::vector<const BoardStep*>& steps, const std::function<bool()>& confirm_stop) {
    const int pass_count = ask_pass_count();
    if (pass_count == 0) return;

    const Window work = open_work_window();
    // The label of this one step needs an extra row, so its presence anywhere in the list makes
    // the window 7 high instead of 6.
    const bool three_row_label = std::ranges::count(steps, &test_siop_bmic_loopback) > 0;
    Window status{{5, 25, three_row_label ? 7 : 6, 30}, Look::alert, Border::twin};
    Window results = open_result_window({15, 5, 8, 70});
    const Window help = show_help_line(kTerminateHint);
    error_seen = false;
    for (int pass = 1; pass <= pass_count; ++pass) {
        for (const BoardStep* const step : steps) {
            show_status(status, pass_count, pass, *step);
            run_step(*step, results, pass);
            // The question is put only if a key waits, and stopping skips report_completion.
            if (platform::key_waiting() && confirm_stop()) return;
        }
    }
    report_completion();
}

}  // namespace diag
