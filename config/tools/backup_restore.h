// The configuration and the parameter block, to a file and back.
#pragma once

namespace config {

void backup_restore_menu();

}  // namespace config
