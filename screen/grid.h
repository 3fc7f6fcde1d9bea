// The device grid: a box for every position, channels across and targets down. Seven targets fit.
#pragma once

#include <functional>
#include <string>

#include "screen/menu.h"

namespace screen {

struct GridCell {
    std::string on_edge;  // over the top of its box
    std::string inside;
    bool highlighted = false;
    Look inside_look = Look::normal;
};

struct Grid {
    static constexpr int kVisibleTargets = 7;

    int channels, targets;
    std::function<GridCell(int channel, int target)> cell;

    bool scrolls() const { return targets > kVisibleTargets; }
};

// The first seven targets, and a hint at F2 if there are more.
class [[nodiscard]] GridDisplay {
public:
    explicit GridDisplay(const Grid& grid);
    void redraw(const Grid& grid);  // in its place among the other windows

private:
    Window hint_, frame_, body_;
};

// All targets, for the user to page through until Esc.
void browse_grid(const Grid& grid, Look frame_look);

// The grid as a menu. Item number channel * targets + target is one of the two texts of that cell.
class [[nodiscard]] GridMenu {
public:
    enum class ItemText { on_edge, inside };

    // Both are asked again after every pick, so the grid follows whatever the pick has changed.
    using CanPick = std::function<bool(int channel, int target)>;
    using Pick = std::function<MenuResult(int channel, int target)>;

    GridMenu(Grid grid, ItemText item_text, CanPick can_pick, Pick pick);
    GridMenu(const GridMenu&) = delete;

    bool run() { return menu_.run(); }
    void refresh();  // for a pick that has more to do after its change

private:
    Grid grid_;
    ItemText item_text_;
    CanPick can_pick_;
    Window no_hint_, frame_;
    Menu menu_;
};

}  // namespace screen
