// The user's terminal, while a program has it as its screen.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "host/cells.h"
#include "platform/keyboard.h"

namespace host {

Encoding terminal_encoding();

// Painting only changes cells; they reach the terminal at the next `service` or `wait_for_key`.
class Terminal {
public:
    struct Position {
        int row, column;
    };

    bool taken() const { return taken_; }
    const Cells& cells() const { return cells_; }

    void put(Position at, platform::Cell cell);  // takes the terminal
    void place_cursor(std::optional<Position> at);
    void ring();
    void give_back();                     // as it was found
    void print(const std::string& text);  // as ordinary output
    void end_line();                      // of ordinary output, if it was left open

    void service();  // shows what has changed and collects what has been typed
    void wait_for_key();
    void discard_keys();

    std::deque<platform::Key> keys;

private:
    void take();
    void show();
    bool collect_key();

    Cells cells_{};
    std::optional<Position> cursor_;
    bool opened_ = false, taken_ = false, changed_ = false, mid_line_ = false;
};

extern Terminal terminal;

}  // namespace host
