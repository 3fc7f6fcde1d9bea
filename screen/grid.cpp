#include "screen/grid.h"

#include <algorithm>

#include "platform/format.h"
#include "screen/browser.h"

namespace screen {
namespace {

constexpr int kCellRows = 2, kCellColumns = 9;
constexpr int kHeadingRows = 2;
constexpr Rect kHintPlace{23, 1, 1, 30};

constexpr int box_column(int channel) { return kCellColumns * channel + 3; }
constexpr int text_column(int channel) { return box_column(channel) + 2; }

Rect frame_place(const Grid& grid) {
    return {4, 1, grid.targets < 5 ? 13 : 19, grid.channels < 3 ? 22 : kCellColumns * grid.channels + 4};
}

Window open_hint(const Grid& grid) {
    Window hint{kHintPlace, Look::normal};
    if (grid.scrolls()) hint.write(0, 1, "Press F2 to View full Display");
    return hint;
}

Window open_frame(const Grid& grid, Look look) {
    Window frame{frame_place(grid), look, Border::twin};
    frame.write(0, 1, "Tgt");
    frame.write(1, 1, "ID");
    frame.write(0, grid.channels > 2 ? 5 * grid.channels - 7 : 6, "Channel Number");
    for (int channel = 0; channel < grid.channels; ++channel)
        frame.write(1, text_column(channel) + 1, std::to_string(channel));
    return frame;
}

Window open_body(const Grid& grid) {
    const Rect frame = frame_place(grid);
    return {
        {frame.row + 1 + kHeadingRows, frame.column + 1, frame.rows - 2 - kHeadingRows, frame.columns - 2},
        Look::normal,
        Border::none,
        kCellRows * grid.targets + 1};
}

// Neighbours share an edge, so the highlighted boxes are drawn last.
void draw_cells(Window& body, const Grid& grid, int targets) {
    body.clear();
    std::vector<Rect> highlighted;
    for (int target = 0; target < targets; ++target) {
        const int row = kCellRows * target;
        body.write(row + 1, 1, platform::format("%2d", target));
        for (int channel = 0; channel < grid.channels; ++channel) {
            const GridCell cell = grid.cell(channel, target);
            const Rect box{row, box_column(channel), kCellRows, 7};
            body.box(box);
            body.write(row, text_column(channel), cell.on_edge);
            body.write(row + 1, text_column(channel), cell.inside, cell.inside_look);
            if (cell.highlighted) highlighted.push_back(box);
        }
    }
    for (const Rect box : highlighted) body.box(box, Border::single, Look::alert);
}

}  // namespace

GridDisplay::GridDisplay(const Grid& grid)
    : hint_{open_hint(grid)}, frame_{open_frame(grid, Look::normal)}, body_{open_body(grid)} {
    redraw(grid);
}

void GridDisplay::redraw(const Grid& grid) {
    draw_cells(body_, grid, std::min(grid.targets, Grid::kVisibleTargets));
}

void browse_grid(const Grid& grid, Look frame_look) {
    const Window hint = open_hint(grid), frame = open_frame(grid, frame_look);
    Window body = open_body(grid);
    draw_cells(body, grid, grid.targets);
    browse(body);
}

GridMenu::GridMenu(Grid grid, ItemText item_text, CanPick can_pick, Pick pick)
    : grid_{std::move(grid)},
      item_text_{item_text},
      can_pick_{std::move(can_pick)},
      no_hint_{kHintPlace, Look::normal},
      frame_{open_frame(grid_, Look::normal)},
      menu_{open_body(grid_), item_text == ItemText::inside ? 1 : 0, item_text == ItemText::inside ? 1 : 2} {
    for (int channel = 0; channel < grid_.channels; ++channel) {
        for (int target = 0; target < grid_.targets; ++target) {
            const auto action = [=, this] {
                const MenuResult result = pick(channel, target);
                refresh();
                return result;
            };
            const int row = kCellRows * target + (item_text == ItemText::inside ? 1 : 0);
            menu_.add({.action = action, .row = row, .column = text_column(channel)});
        }
    }
    refresh();
}

void GridMenu::refresh() {
    draw_cells(menu_.window(), grid_, grid_.targets);
    for (int channel = 0; channel < grid_.channels; ++channel) {
        for (int target = 0; target < grid_.targets; ++target) {
            const GridCell cell = grid_.cell(channel, target);
            MenuItem& item = menu_.item(channel * grid_.targets + target);
            item.text = item_text_ == ItemText::inside ? cell.inside : cell.on_edge;
            item.enabled = can_pick_(channel, target);
        }
    }
}

}  // namespace screen
