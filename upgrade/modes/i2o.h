// -i ctrl=on|off|show
#pragma once

#include <string_view>

namespace upgrade {

// The bit that makes a controller start its I2O image. A failure shows in ExitCode.
void I2OBitOption(int TotalQels, std::string_view CmdArg);

}  // namespace upgrade
