#pragma once

namespace config {

// Takes the place of the Main Menu under -bbu: the battery's state, and the offer to recondition it.
void bbu_status();

}  // namespace config
