// The boards without a descriptor table, which take one image of their whole EEPROM.
#pragma once

#include <string>

#include "platform/types.h"

namespace upgrade {

// How a file was named. The -c option has listed its files already, and says less about them here.
enum class Naming { single_file, listed };

// Prints how large an image the current controller takes.
void chk_dual_prom();

// Whether the current controller's firmware has that major version; if not, says so and fails.
[[nodiscard]] bool CompareVersion(int NewVersion);

// Checks the file and reads it into the staging buffer. Fails if it does not suit the controller.
[[nodiscard]] bool read_eeprom_image(const std::string& file, Naming naming);

// Completes that image with what must survive of the old one, and hands it to the controller.
[[nodiscard]] bool store_eeprom_image();

[[nodiscard]] bool program_eeprom();

}  // namespace upgrade
