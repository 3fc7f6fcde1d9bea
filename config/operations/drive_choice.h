// What initialisation and the consistency check have alike: choosing system drives, and naming them.
#pragma once

#include <functional>
#include <set>

#include "screen/menu.h"

namespace config {

inline constexpr const char* kNoDriveSelected = "No System Drives have been selected";

using Selection = std::set<int>;

// The box of a system drive, with its top edge on that row.
void draw_drive_box(screen::Window& window, int row, int sys_drive);

// Lists the working copy's drives in a window so many columns wide, until Esc. Enter calls `select`, which
// adds the drive to the selection or not, and tells whether the cursor should move on.
void pick_drives(int columns, std::string_view help, const Selection& selection,
                 const std::function<bool(int sys_drive)>& select);

}  // namespace config
