// The boxes in which the program speaks to the user, and the way it runs its menus.
#pragma once

#include <string_view>

#include "screen/menu.h"
#include "screen/shell.h"

namespace diag {

inline constexpr std::string_view kFileError = " Error in creating file";

// Waits for a key.
void message_box(std::string_view text);

// These two halt the machine.
[[noreturn]] void fatal_box(std::string_view text);
[[noreturn]] void reboot_box();

screen::Window show_warning(std::string_view text);

// Esc answers NO.
bool ask_yes_no(std::string_view question, std::string_view help, screen::YesNoBox box = {});

inline constexpr std::string_view kSubMenuHelp =
    "Use the cursor keys, hit <ENTER> to select, <ESC> to Previous Menu";

// True if an item closed it. Keys typed ahead do not count.
bool run_menu(screen::Menu& menu, std::string_view help = kSubMenuHelp);

}  // namespace diag
