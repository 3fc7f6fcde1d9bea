// The device grid of the working copy: as a picture beside a menu, and as the way to pick a device.
#pragma once

#include <functional>
#include <optional>

#include "screen/menu.h"

namespace config {

// Keeps the picture on the screen, and F2 bound to the full grid, until the end of its scope.
struct [[nodiscard]] ShownGrid {
    ShownGrid() = default;
    ShownGrid(const ShownGrid&) = delete;
    ~ShownGrid();
};

// The disks of one system drive can be highlighted. Redrawing also updates a grid that is being picked from.
ShownGrid draw_device_grid(std::optional<int> sys_drive = std::nullopt);
void redraw_device_grid(std::optional<int> sys_drive = std::nullopt);
void full_device_grid(std::optional<int> sys_drive = std::nullopt);

// What is being picked for; it decides which cells are offered.
enum class GridMode {
    add_to_pack,
    cancel_pack,
    arrange_pack,
    information,
    rebuild,
    error_counts,
    format,
    make_online,
    kill
};

// Mind the sense: true when there is nothing to pick.
bool grid_has_choice(GridMode mode);

inline screen::MenuResult close_if_exhausted(GridMode mode) {
    return grid_has_choice(mode) ? screen::MenuResult::close : screen::MenuResult::stay;
}

// Calls `grid_enter` for each position picked, until it returns `close` or the user presses Esc. With
// nothing to pick, says so instead. The cells follow whatever a pick does to the working copy.
void device_grid(GridMode mode, const std::function<screen::MenuResult(int position)>& grid_enter);

}  // namespace config
