// -d
#pragma once

namespace upgrade {

// Shows what every working controller has in its flash. A failure shows in ExitCode.
void DisplayOption(int TotalQels);

}  // namespace upgrade
