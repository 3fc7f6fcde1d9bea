// What the tools do to the one device picked in the grid.
#pragma once

#include "screen/menu.h"

namespace config {

screen::MenuResult show_error_counts(int position);
screen::MenuResult make_online(int position);
screen::MenuResult kill_drive(int position);

}  // namespace config
