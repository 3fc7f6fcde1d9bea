#pragma once

namespace config {

// Advanced Functions: lets the user change the parameter block, and writes it once that is confirmed.
void edit_params();

}  // namespace config
