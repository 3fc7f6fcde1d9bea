// The low-level format of the disks that the user picks, all at once.
#pragma once

namespace config {

void format_drives();

}  // namespace config
