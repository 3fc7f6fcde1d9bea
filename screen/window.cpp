/*
 * Keeps each window as a layer with its own canvases, and works out every screen cell from the
 * topmost layer that covers it. Drawing changes a canvas first and then repaints the area touched,
 * so a window can be drawn on while others overlap it. Nothing is saved from under a window:
 * closing one takes its layer off the stack and repaints its place from those left.
 */
#include "screen/window.h"

#include <algorithm>
#include <string>

namespace screen {

struct Layer {
    Rect place;   // on the screen
    Rect inside;  // on the screen
    Look look;
    Canvas frame, content;
    int top = 0;
    int append_row = 0, append_column = 0;
};

namespace {

using platform::Cell;

// Plain pointers to layers owned by their Window objects. A layer lives on the heap, so moving a
// Window leaves its entry and its depth valid; close() must take the entry out before the layer is
// freed.
std::vector<const Layer*> stack;  // the topmost last

bool covers(Rect area, int row, int column) {
    return row >= area.row && row < area.row + area.rows && column >= area.column &&
           column < area.column + area.columns;
}

Cell visible_cell(int row, int column) {
    for (auto above = stack.rbegin(); above != stack.rend(); ++above) {
        const Layer& layer = **above;
        if (!covers(layer.place, row, column)) continue;
        if (!covers(layer.inside, row, column))
            return layer.frame.at(row - layer.place.row, column - layer.place.column);
        // With top 3 and the inside starting at screen row 5, screen row 6 shows content row 3 + 6
        // - 5 = 4.
        return layer.content.at(layer.top + row - layer.inside.row, column - layer.inside.column);
    }
    return {};
}

void repaint(Rect area) {
    const int bottom = std::min(area.row + area.rows, platform::kScreenRows);
    const int right = std::min(area.column + area.columns, platform::kScreenColumns);
    for (int row = std::max(area.row, 0); row < bottom; ++row)
        for (int column = std::max(area.column, 0); column < right; ++column)
            platform::put_cell(row, column, visible_cell(row, column));
}

// The part is in content coordinates. If it is scrolled out of view, the cells repainted belong to
// other layers or the frame and simply get their own contents again.
void repaint_content(const Layer& layer, Rect part) {
    repaint({layer.inside.row + part.row - layer.top, layer.inside.column + part.column, part.rows,
             part.columns});
}

// Takes off the front of the text as many words as fit, or as much of one word as fits.
std::string_view take_line(std::string_view& text, int width) {
    // At least one character is taken even when no width is left, so that the loops calling this
    // come to an end.
    const auto room = static_cast<std::size_t>(std::max(width, 1));
    std::size_t end = text.size();
    if (end > room) {
        // The search starts at the cell after the last that fits, so a word that fills the line
        // exactly is kept: "hello world" at width 5 gives "hello" and leaves "world". A blank
        // found only among leading blanks is no break between words, and the text is then cut at
        // the width.
        end = text.rfind(' ', room);
        if (end == std::string_view::npos || end < text.find_first_not_of(' ')) end = room;
    }
    const std::string_view line = text.substr(0, end);
    // The blanks at the break are dropped too, so the next line starts with a word. If only blanks
    // are left, the text becomes empty.
    text.remove_prefix(std::min(text.find_first_not_of(' ', end), text.size()));
    return line;
}

}  // namespace

Window::Window(Rect place, Look look, Border border, int content_rows) {
    const int margin = border == Border::none ? 0 : 1;
    const Rect inside{place.row + margin, place.column + margin, place.rows - 2 * margin,
                      place.columns - 2 * margin};
    // Without a border the frame canvas has no rows; it is never read then, because the inside
    // covers the whole place. The content is at least as high as the inside, which visible_cell()
    // and scroll_to() rely on.
    layer_ = std::make_unique<Layer>(Layer{place,
                                           inside,
                                           look,
                                           {margin * place.rows, place.columns, look},
                                           {std::max(content_rows, inside.rows), inside.columns, look}});
    layer_->frame.box({0, 0, place.rows - 1, place.columns - 1}, border, look);
    stack.push_back(layer_.get());
    repaint(place);
}

Window::Window(Window&&) noexcept = default;

Window& Window::operator=(Window&& other) noexcept {
    // The old layer has to leave the stack before its pointer is replaced. The layer moved in
    // keeps its position there.
    close();
    layer_ = std::move(other.layer_);
    return *this;
}

Window::~Window() { close(); }

void Window::close() {
    if (!layer_) return;
    // This works at any depth, not just for the topmost window. The layer must be off the stack
    // before the repaint, or it would be drawn again, and must still exist then, since its place
    // is read.
    std::erase(stack, layer_.get());
    repaint(layer_->place);
    layer_.reset();
}

void Window::put(int row, int column, std::string_view text, Look look) {
    if (layer_->content.put(row, column, text, look))
        repaint_content(*layer_, {row, column, 1, columns() - column});
}

void Window::fill(int row, int column, int cells, Look look) {
    static const std::string blanks(platform::kScreenColumns, ' ');
    put(row, column, std::string_view{blanks}.substr(0, std::max(cells, 0)), look);
}

void Window::write(int row, int column, std::string_view text) { write(row, column, text, layer_->look); }

void Window::write(int row, int column, std::string_view text, Look look) {
    // The limit is the last content row, which may lie below the visible ones. Whatever is left on
    // reaching it goes out in one piece.
    for (; row < layer_->content.rows() - 1 && !text.empty(); ++row)
        put(row, column, take_line(text, columns() - column), look);
    put(row, column, text, look);
}

void Window::centre(int row, std::string_view text) {
    for (; row < layer_->content.rows() && !text.empty(); ++row) {
        // The last row gets all the remaining text, and a line wider than the window starts at
        // column 0. A line of 11 in 78 columns starts at 67 / 2 = 33.
        const std::string_view line = row + 1 < layer_->content.rows() ? take_line(text, columns()) : text;
        put(row, std::max(0, columns() - static_cast<int>(line.size())) / 2, line, layer_->look);
    }
}

// It scrolls only when there is something to put on the new row, so the last row is never wasted.
void Window::append(std::string_view text) {
    Layer& layer = *layer_;
    while (!text.empty()) {
        const std::size_t line_end = std::min(text.find('\n'), text.size());
        std::string_view rest = text.substr(0, line_end);
        while (!rest.empty()) {
            // Line ends only move the append position, which can be several rows past the end by
            // now. Each scroll brings it back by one.
            for (; layer.append_row >= layer.content.rows(); --layer.append_row) layer.content.scroll_up();
            const std::string_view line = take_line(rest, columns() - layer.append_column);
            layer.content.put(layer.append_row, layer.append_column, line, layer.look);
            // A finished piece leaves the position behind its last character, so appending "abc"
            // and then "def" gives "abcdef" on one row. A wrapped piece goes on at column 0 of the
            // next row.
            layer.append_column = rest.empty() ? layer.append_column + static_cast<int>(line.size()) : 0;
            layer.append_row += !rest.empty();
        }
        if (line_end == text.size()) break;
        text.remove_prefix(line_end + 1);
        layer.append_column = 0;
        ++layer.append_row;
    }
    repaint(layer.inside);
}

void Window::box(Rect corners, Border border) { box(corners, border, layer_->look); }

void Window::box(Rect corners, Border border, Look look) {
    layer_->content.box(corners, border, look);
    // In a box, rows and columns are the distance to the opposite corner, hence the extra one: a
    // rule has 0 rows but covers one.
    repaint_content(*layer_, {corners.row, corners.column, corners.rows + 1, corners.columns + 1});
}

void Window::rule(int row) { box({row, 0, 0, columns() - 1}); }

void Window::heading(std::string_view title) {
    centre(0, title);
    rule(1);
}

void Window::clear() {
    layer_->content.clear();
    layer_->append_row = layer_->append_column = 0;
    repaint(layer_->inside);
}

int Window::rows() const { return layer_->inside.rows; }
int Window::columns() const { return layer_->inside.columns; }
int Window::top() const { return layer_->top; }

void Window::scroll_to(int top) {
    // With 50 content rows and 20 visible, the top can be at most 30.
    top = std::clamp(top, 0, layer_->content.rows() - rows());
    if (top == layer_->top) return;
    layer_->top = top;
    repaint(layer_->inside);
}

void Window::show_cursor(int row, int column) const {
    platform::show_cursor(layer_->inside.row + row - layer_->top, layer_->inside.column + column);
}

}  // namespace screen
