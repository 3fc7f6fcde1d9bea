// How the controllers are named on the screen, and the menu that picks one.
#pragma once

#include "screen/window.h"

namespace diag {

// Sets curr_qel, without asking when there is only one. False if the user wants none.
bool select_ctrl_menu();

void show_ctrl_line(screen::Window& title_window);

}  // namespace diag
