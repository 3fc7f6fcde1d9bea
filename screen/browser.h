#pragma once

#include "screen/window.h"

namespace screen {

// Lets the user scroll over a window's content until Esc.
void browse(Window& window);

}  // namespace screen
