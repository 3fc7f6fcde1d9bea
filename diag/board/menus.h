// Board diagnostics: the menus of tests, with the controller in its diagnostic mode for as long as they show.
#pragma once

namespace diag {

// On Micro Channel it ends in the reset box.
void board_diagnostics();

}  // namespace diag
