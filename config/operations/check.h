#pragma once

namespace config {

// Has the controller verify that the redundancy of one system drive matches its data.
void consistency_menu();

}  // namespace config
