#pragma once

#include "screen/menu.h"

namespace config {

// Adds disks to the last pack and has the controller spread its data over them. Edits that were not saved
// are dropped. After a migration the editor's cursor moves on.
void add_capacity(screen::Menu& editor);

}  // namespace config
