// The commands that fill the image memory and program the flash from it.
#pragma once

#include "sim/firmware/controller.h"

namespace sim {

Reply load_image(Controller& controller, const Command& command);
Reply store_image(Controller& controller, const Command& command);
Reply program_eeprom(Controller& controller, const Command& command);  // boards without a descriptor table
Reply flash_service(Controller& controller, const Command& command);   // boards with one

}  // namespace sim
