/*
 * Draws the devices of the current controller as a grid of channels and targets, for display or
 * for picking. picture supplies the grid to each use, with a callback that reads the type names
 * from the last scan. F2 opens the full view while a DeviceScreen exists, and device_grid switches
 * that key off while its menu runs.
 */
#include "diag/devices/grid.h"

#include "diag/access/controller_table.h"
#include "diag/devices/scan.h"
#include "screen/shell.h"

namespace diag {
namespace {

using namespace screen;

Grid picture() {
    const CLTR& c = current_controller();
    return {c.channel, c.target, [](int channel, int target) {
                return GridCell{.inside = dev_type_name(device_at({channel, target}).type)};
            }};
}

void show_full_grid() {
    const auto arrows = bind_arrow_keys(platform::beep);
    const Window help = show_help_line("Use Page Up/Page Dn to Scroll ... Press ESC to Quit");
    browse_grid(picture(), Look::normal);
}

}  // namespace

// Members are built in declaration order, so the work window is open before the picture is drawn.
// A picture that fits gives F2 no action.
DeviceScreen::DeviceScreen()
    : work_{open_work_window()},
      display_{picture()},
      full_view_{platform::kF2, picture().scrolls() ? show_full_grid : nullptr} {}

KeyBinding disable_full_view() { return {platform::kF2, nullptr}; }

void device_grid(const std::function<bool(Position)>& can_pick,
                 const std::function<MenuResult(Position)>& device_chosen) {
    const KeyBinding no_full_view = disable_full_view();
    const Window help = show_help_line("Use the cursor keys, hit <ENTER> to select a drive, <ESC> when done");
    const auto on_offer = [&](int channel, int target) {
        // Absent devices are refused before can_pick is asked.
        return device_at({channel, target}).present() && can_pick({channel, target});
    };
    const auto pick = [&](int channel, int target) { return device_chosen({channel, target}); };
    GridMenu{picture(), GridMenu::ItemText::inside, on_offer, pick}.run();
    flush_keys();
}

}  // namespace diag
