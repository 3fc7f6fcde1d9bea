// The lists of arranged packs and of system drives that stand beside the editor's menus.
#pragma once

#include <string>

#include "screen/keys.h"
#include "screen/window.h"

namespace config {

struct ListKind;

// Shows the first entries, or the last. While it lives, a function key opens all of them.
class [[nodiscard]] SideList {
public:
    explicit SideList(const ListKind& kind);
    void redraw(bool scroll_to_end);

private:
    const ListKind& kind_;
    screen::Window hint_, window_;
    screen::KeyBinding full_list_key_;
};

SideList show_packs();           // beside the device grid
SideList show_arranged_packs();  // above the system drives
SideList show_sys_drives();

// Where the rows of the system drive list lie on the screen, and one of them.
inline constexpr screen::Rect kSysDriveRows{15, 2, 7, 45};
std::string write_policy_row(int sys_drive);

}  // namespace config
