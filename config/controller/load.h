#pragma once

namespace config {

// Brings the whole model up to date for the current controller, starting from nothing. Its interrupt
// stays off afterwards.
void open_ctrl();

}  // namespace config
