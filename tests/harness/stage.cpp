/*
 * Lets a program and the story that plays its user take turns on two threads, with one flag saying
 * whose turn it is. The program runs until it wants a key that is not there, meets a pause
 * condition or ends; then the story runs until it resumes the program. The platform functions at
 * the bottom connect the program to the stage: they draw into its cells, collect its output and
 * take its keys. Because only one side runs at a time, these fields need no lock of their own.
 */
#include "tests/harness/stage.h"

#include <cstdio>
#include <thread>

#include "host/process.h"
#include "platform/console.h"
#include "platform/process.h"

namespace harness {

Stage stage;

void Stage::hand_over(bool to_program) {
    std::unique_lock lock{mutex_};
    programs_turn_ = to_program;
    turn_changed_.notify_one();
    // Waiting releases the mutex, which lets the other side take its turn. The predicate also
    // covers a wakeup without cause.
    turn_changed_.wait(lock, [&] { return programs_turn_ != to_program; });
}

void Stage::start(std::function<void()> program) {
    std::unique_lock lock{mutex_};
    // Set before the thread exists and under the lock, so that even a program that yields at once
    // finds start() already waiting.
    programs_turn_ = true;
    std::thread{std::move(program)}.detach();
    turn_changed_.wait(lock, [&] { return !programs_turn_; });
}

void Stage::resume() {
    // An ended program would only yield again, so a story that expects more from it is stopped
    // here.
    if (exit_status) give_up("The story goes on, but the program has ended.");
    hand_over(true);
}

void Stage::yield() { hand_over(false); }

void Stage::watch(sim::Machine& powered) {
    machine = &powered;
    host::trace_commands(powered,
                         [this](const host::TracedCommand& command) { commands.push_back(command); });
    powered.pc.clock.on_advance = [this] {
        constexpr u64 kOneDay = 24 * 3600 * sim::kSecond;
        // The clock may also advance during the story's own turn, when there is no program to
        // pause or to call busy.
        if (!programs_turn_) return;
        if (machine->pc.clock.now_ns() - last_key_ns_ > kOneDay)
            give_up("The program has been busy for a day.");
        pause_if_asked();
    };
}

void Stage::pause_if_asked() {
    if (!pause_condition || !pause_condition()) return;
    // Cleared before yielding, so that it fires once and a new condition set by the story during
    // the pause survives.
    pause_condition = nullptr;
    yield();
}

// Keys already queued are still delivered after the input has ended; nothing is returned only once
// the queue is empty too.
std::optional<platform::Key> Stage::take_key() {
    while (keys.empty() && !input_ended) yield();
    if (keys.empty()) return std::nullopt;
    last_key_ns_ = machine->pc.clock.now_ns();
    const platform::Key key = keys.front();
    keys.pop_front();
    return key;
}

void Stage::end(int status) {
    exit_status = status;
    // Keeps callers such as platform::exit from ever returning into the program.
    for (;;) yield();
}

void Stage::give_up(const std::string& reason) const {
    constexpr std::size_t kLastCommands = 12, kLastOutput = 1500;
    std::printf("%s\n", reason.c_str());
    if (cells != host::Cells{})
        std::printf("--- screen\n%s", plain_text(cells, host::Encoding::utf8).c_str());
    std::printf("--- output\n%s\n",
                output.substr(output.size() - std::min(output.size(), kLastOutput)).c_str());
    std::printf("--- last commands\n");
    for (const host::TracedCommand& command :
         std::span{commands}.last(std::min(commands.size(), kLastCommands)))
        std::printf("%s\n", command.line().c_str());
    if (exit_status)
        std::printf("--- %s with status %d\n%s\n", halted ? "halted" : "ended", *exit_status,
                    complaint.c_str());
    std::fflush(nullptr);
    // The nonzero status is what tells the parent process that the run failed.
    std::_Exit(1);
}

}  // namespace harness

using harness::stage;

void host::write_output(std::string_view text) { stage.output += convert_output(text, Encoding::utf8); }

void host::abort_run(int status, const std::string& line) {
    // Must be stored first, since end() does not come back.
    stage.complaint = line;
    stage.end(status);
}

namespace platform {

void put_cell(int row, int column, Cell cell) { stage.cells.at(row).at(column) = cell; }
void clear_screen() { stage.cells = {}; }
void show_cursor(int, int) {}
void hide_cursor() {}
void beep() {}

bool key_waiting() {
    // Gives a program that polls for keys a point to be paused at, even if its clock stands still.
    stage.pause_if_asked();
    return !stage.keys.empty();
}

Key read_key() {
    const auto key = stage.take_key();
    if (!key) host::abort_run(host::kExitFailure, "The input has ended.");
    // Without a key, abort_run has not returned, so there is one to read here.
    return *key;
}

void discard_keys() { stage.keys.clear(); }

std::optional<std::string> read_line() {
    std::string line;
    while (const auto key = stage.take_key()) {
        if (*key == '\n') return line;
        line += static_cast<char>(*key);
    }
    // Input that ends after "ab" without a newline still yields "ab"; the next call yields
    // nothing.
    return line.empty() ? std::nullopt : std::optional{line};
}

std::optional<char> read_unechoed_key() {
    const auto key = stage.take_key();
    return key ? std::optional{static_cast<char>(*key)} : std::nullopt;
}

std::optional<char> read_echoed_key() {
    const auto key = read_unechoed_key();
    if (key) stage.output += *key;
    return key;
}

void exit(int status) { stage.end(status); }

void halt(Outcome outcome) {
    stage.halted = true;
    stage.end(outcome == Outcome::finished ? 0 : host::kExitFailure);
}

}  // namespace platform
