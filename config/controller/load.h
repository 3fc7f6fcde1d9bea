#pragma once

namespace config {

// Brings the whole model up to date for the current controller, starting from nothing. Its interrupt
// stays off afterwards.
void open_ctrl();

// Sets the disk layout that the controller copy was made with, and measures every disk by it.
void recognize_layout();

// Looks for devices that have been connected since.
void restart_absent_devices();

}  // namespace config
