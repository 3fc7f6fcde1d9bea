// The upgrade of one working controller. Both routines fail if a file is refused; a failed command, or
// a no to the last question, ends the run.
#pragma once

#include <span>
#include <string>

namespace upgrade {

// The current controller.
[[nodiscard]] bool Upgrade(const std::string& fw_image);

// For the -c option. Of several files, a board without a descriptor table takes the last.
[[nodiscard]] bool FlashOneCard(int Adp, std::span<const std::string> ImageInfo);

}  // namespace upgrade
