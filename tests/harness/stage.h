// What stands in for the terminal and the process in a test. The program has a thread of its own, but it
// and the story never run at the same time.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "host/cells.h"
#include "host/trace.h"
#include "platform/keyboard.h"

namespace harness {

struct Stage {
    // For the story: these return when the program waits for a key, is paused or has ended.
    void start(std::function<void()> program);
    void resume();

    // For the program.
    void watch(sim::Machine& powered);
    void yield();
    void pause_if_asked();
    std::optional<platform::Key> take_key();
    [[noreturn]] void end(int status);

    // Prints the reason, the screen, the output and the last commands, and fails the run.
    [[noreturn]] void give_up(const std::string& reason) const;

    sim::Machine* machine = nullptr;
    host::Cells cells{};
    std::string output, complaint;
    bool complaint_read = false;
    std::vector<host::TracedCommand> commands;
    std::deque<platform::Key> keys;
    bool input_ended = false, halted = false;
    std::optional<int> exit_status;
    std::function<bool()> pause_condition;

private:
    void hand_over(bool to_program);

    std::mutex mutex_;
    std::condition_variable turn_changed_;
    bool programs_turn_ = false;
    u64 last_key_ns_ = 0;
};

extern Stage stage;

}  // namespace harness
