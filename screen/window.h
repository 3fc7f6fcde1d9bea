// Overlapping windows. One opens on top of the others, and closes, uncovering them, when it goes out
// of scope. Its size includes the border; row 0, column 0 is the first cell inside.
#pragma once

#include <memory>
#include <string_view>

#include "screen/canvas.h"

namespace screen {

struct Layer;

class [[nodiscard]] Window {
public:
    // With more content rows than it can show, the window scrolls over them.
    Window(Rect place, Look look, Border border = Border::none, int content_rows = 0);
    Window(Window&&) noexcept;
    Window& operator=(Window&&) noexcept;
    ~Window();

    // Text wraps at words and goes on below its first column. On the last row it is clipped.
    void write(int row, int column, std::string_view text);
    void write(int row, int column, std::string_view text, Look look);
    void centre(int row, std::string_view text);

    // One row, never wrapped.
    void put(int row, int column, std::string_view text, Look look);
    void fill(int row, int column, int cells, Look look);  // with blanks

    // Like a teletype: below what was appended before, scrolling when the window is full.
    void append(std::string_view text);

    void box(Rect corners, Border border = Border::single);
    void box(Rect corners, Border border, Look look);
    void rule(int row);                    // a line from side to side
    void heading(std::string_view title);  // centred on row 0, over a rule
    void clear();

    int rows() const;  // visible at once
    int columns() const;
    int top() const;  // the first content row that is visible
    void scroll_to(int top);
    void show_cursor(int row, int column) const;

    // Before the end of its scope. A closed window must not be drawn on.
    void close();

private:
    std::unique_ptr<Layer> layer_;
};

}  // namespace screen
