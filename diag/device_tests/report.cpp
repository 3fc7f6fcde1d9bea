/*
 * Runs one I/O test and shows a result line for each device that took part. The slots have to
 * outlive the run, because the results and the bad block tables are read from them, so they are
 * freed last.
 */
#include "diag/device_tests/report.h"

#include <algorithm>

#include "diag/device_tests/viewer.h"
#include "diag/devices/grid.h"
#include "diag/shell/test_run.h"
#include "platform/format.h"
#include "screen/shell.h"

namespace diag {
namespace {

using namespace screen;

bool has_bad_blocks(const TestSlots::value_type& entry) { return !entry.second.bad_blocks.listed().empty(); }

// A run that was stopped has not shown that all is well.
void report_results(const TestSlots& test_slots, bool finished) {
    Window results = open_device_result_window(test_slots.size());
    for (const auto& entry : test_slots) {
        const Position at = entry.first;
        print_result_line(
            results, platform::format(" SCSI device at Channel %d & Target %d has %s", at.channel, at.target,
                                      has_bad_blocks(entry) ? "some Bad Blocks." : "no Bad Blocks.  "));
    }
    // A stopped run that met an error is still reported like a finished one. A device dropped for
    // lack of memory has no line above, but it has set error_seen.
    if (finished || error_seen) {
        report_completion();
    } else {
        wait_with_help_line("Press any key to continue");
    }
}

}  // namespace

void run_io_test(IoTest test) {
    const Window work = open_work_window();
    const KeyBinding no_full_view = disable_full_view();
    const bool finished = run_device_tests(test);
    report_results(test.test_slots, finished);
    if (std::ranges::any_of(test.test_slots, has_bad_blocks)) offer_bad_block_tables(test.test_slots);
    free_test_slots(test.test_slots);
}

}  // namespace diag
