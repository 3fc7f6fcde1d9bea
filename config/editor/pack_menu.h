#pragma once

#include "screen/menu.h"

namespace config {

// Sets `config_changed` if a pack is cancelled. Once every pack is arranged, the editor's cursor moves on.
void pack_menu(screen::Menu& editor, bool& config_changed);

}  // namespace config
