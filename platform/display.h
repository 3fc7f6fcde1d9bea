// The text screen.
#pragma once

#include "platform/types.h"

namespace platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// What a cell is for; the platform picks the colours.
enum class Look : u8 {
    normal,
    banner,  // title, help line, progress bars
    alert,
    inverse,
    cursor,
    disabled,  // an item that cannot be picked
    hotkey,    // an item's selection letter
    marked,    // an item that has been selected
};

struct Cell {
    u8 character = ' ';  // code page 437
    Look look = Look::normal;

    bool operator==(const Cell&) const = default;
};

// The first cell put takes the screen over from standard output; clear_screen hands it back.
void put_cell(int row, int column, Cell cell);
void clear_screen();

void show_cursor(int row, int column);
void hide_cursor();
void beep();

}  // namespace platform
