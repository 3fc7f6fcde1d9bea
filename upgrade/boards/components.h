// The boards with a descriptor table, which are flashed component by component.
#pragma once

#include <span>
#include <string>

namespace upgrade {

// Stores every component in the files that is built for the current controller. False, with ExitCode 2,
// if a file is refused or none had a component for the controller; a failed command ends the run.
[[nodiscard]] bool store_image2(std::span<const std::string> ImageInfo);

// With the boot block if one was stored.
[[nodiscard]] bool program_components();

}  // namespace upgrade
