// The devices as a picture, to look at or to pick from.
#pragma once

#include <functional>

#include "diag/access/pass_thru.h"
#include "screen/grid.h"

namespace diag {

// A fresh work window with the picture in it. While it shows, F2 pages through the targets that do not fit.
class [[nodiscard]] DeviceScreen {
public:
    DeviceScreen();

private:
    screen::Window work_;
    screen::GridDisplay display_;
    screen::KeyBinding full_view_;
};

// For whatever covers the picture.
screen::KeyBinding disable_full_view();

// The user picks among the devices that are present, until Esc or until a pick closes the grid.
void device_grid(const std::function<bool(Position)>& can_pick,
                 const std::function<screen::MenuResult(Position)>& device_chosen);

}  // namespace diag
