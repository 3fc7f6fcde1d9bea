#pragma once

namespace config {

// Lets the user choose the current controller, and loads it. At start-up a single one is taken without
// asking; Esc changes nothing.
void select_ctrl_menu();

}  // namespace config
