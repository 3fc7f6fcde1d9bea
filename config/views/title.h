#pragma once

namespace config {

inline constexpr const char* kProgramVersion = "4.78-08";

// Opens the title window anew, with a line for the current controller if there is one.
void draw_title();
void close_title();

// Of 16 targets, one is the controller itself.
int shown_targets();

}  // namespace config
