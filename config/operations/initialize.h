#pragma once

namespace config {

// Initialises up to eight system drives at once, and records in the configuration which ones it did.
void init_menu();

}  // namespace config
