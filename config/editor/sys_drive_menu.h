#pragma once

namespace config {

// Sets `config_changed` if a system drive is created or its write policy changed.
void sys_drive_menu(bool& config_changed);

}  // namespace config
