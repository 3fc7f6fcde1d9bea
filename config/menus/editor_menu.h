// The two ways into the configuration editor.
#pragma once

namespace config {

void new_config_item();
void view_config_item();

}  // namespace config
