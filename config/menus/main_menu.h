#pragma once

namespace config {

// Runs until the user leaves it; the current controller's interrupt is then on again.
void main_menu();

}  // namespace config
