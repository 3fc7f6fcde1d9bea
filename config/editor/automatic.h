#pragma once

namespace config {

// One RAID 5 drive over all ready disks, in two questions.
void auto_config_item();

}  // namespace config
