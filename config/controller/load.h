#pragma once

#include "config/model/image.h"

namespace config {

// Brings the whole model up to date for the current controller, starting from nothing. Its interrupt
// stays off afterwards.
void open_ctrl();

// Sets the disk layout that the controller copy was made with, and measures every disk by it.
void recognize_layout();

// Whether the image was made in the new layout, with every disk that it holds online measured first. The
// load starts each disk once, and one still spinning up then has not shown its size; whether it answered
// that start must not decide the layout, so before a disk is judged against the layout, such a disk is
// started again with time to spin up.
bool judge_layout(const CONFIG_IMAGE& image);

// The same for the controller copy, and the run goes on in that layout.
void settle_layout();

// Looks for devices that have been connected since.
void restart_absent_devices();

}  // namespace config
