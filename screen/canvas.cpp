#include "screen/canvas.h"

#include <algorithm>
#include <array>

namespace screen {
namespace {

enum Arm : u8 { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

// Code page 437, by the set of arms.
using LineCharacters = std::array<u8, 16>;
constexpr LineCharacters kSingle{' ', 179, 179, 179, 196, 217, 191, 180,
                                 196, 192, 218, 195, 196, 193, 194, 197};
constexpr LineCharacters kTwin{' ', 186, 186, 186, 205, 188, 187, 185,
                               205, 200, 201, 204, 205, 202, 203, 206};

}  // namespace

Canvas::Canvas(int rows, int columns, Look look)
    : rows_{rows}, columns_{columns}, blank_{{' ', look}}, spots_(rows * columns, blank_) {}

bool Canvas::put(int row, int column, std::string_view text, Look look) {
    if (row < 0 || row >= rows_) return false;
    bool changed = false;
    const int end = static_cast<int>(std::min<i64>(column + std::ssize(text), columns_));
    for (int x = std::max(column, 0); x < end; ++x) {
        Spot& spot = spots_[row * columns_ + x];
        const platform::Cell cell{static_cast<u8>(text[x - column]), look};
        changed |= spot.cell != cell;
        spot = {cell, 0, true};
    }
    return changed;
}

void Canvas::join(int row, int column, u8 arms, Border border, Look look) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    Spot& spot = spots_[row * columns_ + column];
    if (spot.text) return;
    spot.arms |= arms;
    spot.cell = {(border == Border::twin ? kTwin : kSingle)[spot.arms], look};
}

void Canvas::box(Rect corners, Border border, Look look) {
    const int top = corners.row, bottom = top + corners.rows;
    const int left = corners.column, right = left + corners.columns;
    for (int x = left; x <= right; ++x)
        for (const int y : {top, bottom})
            join(y, x, (x > left ? kLeft : 0) | (x < right ? kRight : 0), border, look);
    for (int y = top; y <= bottom; ++y)
        for (const int x : {left, right})
            join(y, x, (y > top ? kUp : 0) | (y < bottom ? kDown : 0), border, look);
}

void Canvas::clear() { std::ranges::fill(spots_, blank_); }

void Canvas::scroll_up() {
    spots_.erase(spots_.begin(), spots_.begin() + columns_);
    spots_.resize(rows_ * columns_, blank_);
}

}  // namespace screen
