/*
 * Drives the state machines of several devices from one polling loop. A slot's state picks a step
 * from a table: one step sends a command, and the step of the following state judges it once the
 * controller has finished with the slot's memory. A run allocates the buffers, drops the slots
 * that got none, and passes over the rest until they are idle or the user stops it. A stopped run
 * is wound up with the same steps, so that a quick disk test can still restore its saved blocks.
 */
#include "diag/device_tests/engine.h"

#include <algorithm>
#include <utility>

#include "diag/access/watchdog.h"
#include "diag/device_tests/disk_steps.h"
#include "diag/device_tests/tape_steps.h"
#include "diag/shell/boxes.h"
#include "diag/shell/test_run.h"
#include "platform/format.h"
#include "screen/shell.h"

namespace diag {
namespace {

using namespace screen;

// The states ---------------------------------------------------------------------------------------

struct Step {
    // Null for a state that kStatePairs does not cover, such as idle or self_test.
    void (*perform)(DeviceTestSlot&);
    std::string_view label;
    bool bar;
};

// The state of `judge` is not named, because it has to be the value right after `sending`.
struct StatePair {
    TestState sending;
    void (*send)(DeviceTestSlot&), (*judge)(DeviceTestSlot&);
    std::string_view label;
    bool bar;
};

// clang-format off
constexpr StatePair kStatePairs[] = {
    {TestState::tape_rewind_to_write,  tape_rewind,     tape_rewind_done,     " REWIND ", false},
    {TestState::tape_write,            tape_write_82,   tape_write_done_83,   " WRITE  ", true},
    {TestState::tape_rewind_to_read,   tape_rewind,     tape_rewind_done,     " REWIND ", false},
    {TestState::tape_read,             tape_read_86,    tape_read_done_87,    " READ   ", true},
    {TestState::tape_rewind_to_erase,  tape_rewind,     tape_rewind_done,     " REWIND ", false},
    {TestState::tape_erase,            tape_erase_8A,   tape_erase_done_8B,   " ERASE  ", false},
    {TestState::tape_rewind_to_verify, tape_rewind,     tape_rewind_done,     " REWIND ", false},
    {TestState::tape_verify,           tape_read_86,    tape_verify_done_8F,  " READ   ", false},
    {TestState::tape_rewind_at_last,   tape_rewind,     tape_rewind_done,     " REWIND ", false},
    {TestState::disk_save,             disk_save_A0,    disk_save_done_A1,    " READ   ", true},
    {TestState::disk_write,            disk_write_A2,   disk_write_done_A3,   " WRITE  ", true},
    {TestState::disk_write1,           disk_write1_A4,  disk_write1_done_A5,  " WRITE  ", true},
    {TestState::disk_read,             disk_read_A7,    disk_read_done_A8,    " READ   ", true},
    {TestState::disk_read1,            disk_read1_A9,   disk_read1_done_AA,   " READ   ", true},
    {TestState::disk_restore,          disk_restore_AB, disk_restore_done_AC, " WRITE  ", true},
};
// clang-format on

constexpr auto kSteps = [] {
    std::array<Step, 256> by_state{};
    for (const StatePair& pair : kStatePairs) {
        by_state[static_cast<u8>(pair.sending)] = {pair.send, pair.label, pair.bar};
        // tape_write is 0x82, so its verdict is filed under 0x83. An enumerator put between the
        // two would break the pairing.
        by_state[static_cast<u8>(pair.sending) + 1] = {pair.judge, pair.label, pair.bar};
    }
    return by_state;
}();

const Step& step_of(const DeviceTestSlot& slot) { return kSteps[static_cast<u8>(slot.state)]; }

// No step is taken while the device's command runs.
void test_step(DeviceTestSlot& slot) {
    // The busy check also keeps the null entry of idle from being called.
    if (slot.busy() && !slot.memory.in_use()) step_of(slot).perform(slot);
}

// Memory -------------------------------------------------------------------------------------------

std::size_t work_buffer_size(const IoTest& test) {
    constexpr std::size_t kShared = 65536, kSmallest = 2048, kLargest = 8192;
    if (test.kind == TestKind::quick) return kSmallest;
    // One to eight slots get 8192 bytes each, ten would get 6553, and from 32 on the floor of 2048
    // holds.
    return std::clamp(kShared / test.test_slots.size(), kSmallest, kLargest);
}

// All that the slot needs, or nothing.
void alloc_xfer_buffer(DeviceTestSlot& slot, std::size_t bytes) {
    const bool saves = slot.state == TestState::disk_save;
    // A block larger than the share must still fit, or the tape steps would work out a transfer of
    // zero blocks.
    CommandMemory memory{platform::allocate_record<PASS_THRU_REQ>(),
                         platform::DosBuffer{std::max<std::size_t>(bytes, slot.block_size)}};
    if (saves) memory.save_buffer = platform::DosBuffer{kQuickTestBlocks * slot.block_size};
    // On a shortage the slot's request stays null, which is what drop_slots_without_memory looks
    // for.
    if (memory.request && memory.work_buffer && (!saves || memory.save_buffer))
        slot.memory = std::move(memory);
}

// Progress -----------------------------------------------------------------------------------------

constexpr int kFirstRow = 4;

// With start 100, end 300, current 140 and counter 10, 50 of 200 blocks are done, which gives 25.
// An empty range gives 0 instead of a division by zero, as when a tape reports its end at the very
// first block.
int percent_done(const DeviceTestSlot& slot) {
    const u64 done = u64{slot.counter} + slot.current - slot.start, all = slot.end - slot.start;
    return all == 0 ? 0 : static_cast<int>(std::min<u64>(done * 100 / all, 100));
}

void draw_progress(Window& work, DeviceTestSlot& slot) {
    constexpr int kName = 2, kLabel = 25, kBar = 40, kFigure = 75;  // columns
    const Step& step = step_of(slot);
    const int row = slot.screen_row, percent = percent_done(slot);
    work.put(row, kLabel, step.label, Look::normal);
    // last_percent starts at -1, so the first call draws the whole line. After that the label
    // alone is refreshed until the figure changes.
    if (percent == std::exchange(slot.last_percent, percent)) return;

    work.fill(row, kName, kLabel - kName, Look::normal);
    work.fill(row, kBar, work.columns() - kBar, Look::normal);
    work.write(row, kName, platform::format("Chn#: %d Tgt#: %d", slot.at.channel, slot.at.target));
    if (!step.bar) return;
    // The bar is 1 to 26 cells long, 13 at 50%, and so ends well before the figure.
    work.fill(row, kBar, 1 + percent / 4, Look::banner);
    work.write(row, kFigure, platform::format("%d%%", percent));
}

// The run ------------------------------------------------------------------------------------------

// Two steps for every device: mostly the verdict on one command, and the start of the next.
void run_pass(TestSlots& test_slots, Window& work) {
    int row = kFirstRow;
    for (auto& [at, slot] : test_slots) {
        test_step(slot);
        if (!slot.busy()) continue;
        // A slot keeps its first row for the whole run, even when devices above it have finished.
        if (slot.screen_row == 0) slot.screen_row = row;
        draw_progress(work, slot);
        // Lines are two rows apart and start again at the top when the window is full, so with
        // many devices some share a row.
        row = slot.screen_row + 2 < work.rows() - 1 ? slot.screen_row + 2 : kFirstRow;
        test_step(slot);
    }
    wait_for_devices(test_slots);
}

bool user_stops(TestSlots& test_slots) {
    bool ask = platform::key_waiting();
    // `|=` does not short-circuit, so the flag is cleared in every slot even when a key has
    // already been pressed. If the user chooses to go on, a slot that is still stuck raises its
    // flag again.
    for (auto& [at, slot] : test_slots) ask |= std::exchange(slot.needs_user, false);
    return ask && confirm_termination();
}

void wind_up(TestSlots& test_slots) {
    for (auto& [at, slot] : test_slots) cut_short(slot);
    const Window help = show_help_line("Stopping the test, please wait ...");
    // Slots that cut_short left busy are stepped on here until they are idle, with no further
    // question to the user.
    wait_until([&] {
        for (auto& [at, slot] : test_slots) test_step(slot);
        wait_for_devices(test_slots);
        return !any_busy(test_slots);
    });
}

}  // namespace

bool run_device_tests(IoTest& test) {
    TestSlots& test_slots = test.test_slots;
    Window work = open_work_window();
    const Window help = show_help_line(kTerminateHint);
    Window header{{4, 17, 3, 46}, Look::normal, Border::twin};
    header.centre(0, test.header);

    // Cleared before the slots without memory are dropped, since dropping one sets it.
    error_seen = false;
    for (auto& [at, slot] : test_slots) {
        slot.bad_blocks.open_log(at, test.header);
        alloc_xfer_buffer(slot, work_buffer_size(test));
    }
    drop_slots_without_memory(test_slots);

    bool stopped = false;
    while (!stopped && any_busy(test_slots)) {
        run_pass(test_slots, work);
        stopped = user_stops(test_slots);
    }
    if (stopped) wind_up(test_slots);
    bool logged = true;
    // `&=` evaluates its right side every time, so one log that fails does not leave the others
    // open.
    for (auto& [at, slot] : test_slots) logged &= slot.bad_blocks.close_log();
    if (!logged) message_box(kFileError);
    return !stopped;
}

}  // namespace diag
