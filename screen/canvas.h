// A rectangle of cells to draw on. Whatever falls outside it is clipped.
#pragma once

#include <string_view>
#include <vector>

#include "platform/display.h"

namespace screen {

using platform::Look;

struct Rect {
    int row, column, rows, columns;
};

enum class Border { none, single, twin };

class Canvas {
public:
    Canvas(int rows, int columns, Look look);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    platform::Cell at(int row, int column) const { return spots_[row * columns_ + column].cell; }

    // One row of text; true if any cell changed.
    bool put(int row, int column, std::string_view text, Look look);

    // Lines join the lines that they meet, and go under texts. The size is from corner to corner, so a
    // box of no rows is a horizontal line.
    void box(Rect corners, Border border, Look look);

    void clear();
    void scroll_up();

private:
    struct Spot {
        platform::Cell cell;
        u8 arms = 0;  // the directions in which lines leave it
        bool text = false;
    };
    void join(int row, int column, u8 arms, Border border, Look look);

    int rows_, columns_;
    Spot blank_;
    std::vector<Spot> spots_;
};

}  // namespace screen
