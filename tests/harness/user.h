// The user's side of one run. After every action the program has gone on until it waits for a key
// again, or has ended. An action that cannot be done, or a `see` that fails, ends the run as failed and
// prints the screen and the last commands.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>

#include "host/trace.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace harness {

class User {
    using Where = std::source_location;

public:
    void press(platform::Key key, int times = 1);
    void press_ahead(std::initializer_list<platform::Key> keys);  // all before the program reads the first
    void type(std::string_view text);                             // a line feed ends a line of standard input
    void end_input();

    // Moves the cursor to the menu item that contains the text, or to that cell of the device grid, and
    // presses Enter.
    void choose(std::string_view item, Where where = Where::current());
    void pick_device(int channel, int target, Where where = Where::current());

    // The next action also returns when, in the middle of its work, the program gets to where this holds.
    // A key pressed then is typed ahead; `resume` goes on without one.
    void pause_when(std::function<bool()> condition);
    void resume();
    void pass_time(u32 seconds);  // while the program waits

    // A text may be wrapped over several rows.
    bool shows(std::string_view text) const;
    void see(std::string_view text, Where where = Where::current()) const;
    void see_no(std::string_view text, Where where = Where::current()) const;
    std::string screen() const;  // 25 lines, in UTF-8
    std::string row(int row) const;
    std::string text_in(platform::Look look) const;
    platform::Cell cell(int row, int column) const;

    const std::string& output() const;  // all of standard output so far
    bool printed(std::string_view text) const;

    std::optional<int> exit_status() const;  // none while the program runs
    bool halted() const;
    const std::string& complaint();  // of the simulator or the host; unless it is read, the run fails

    sim::Machine& machine() const;
    sim::Controller& controller(std::size_t index = 0) const;
    const std::vector<host::TracedCommand>& commands() const;  // the finished ones
    std::vector<host::TracedCommand> commands(u8 opcode) const;
};

}  // namespace harness
