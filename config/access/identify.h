// Fills a controller's table entry from what it says of itself.
#pragma once

#include "protocol/command.h"
#include "protocol/enquiry.h"

namespace config {

// False if an enquiry failed; the entry is then left as it was.
bool enquire_qel(int controller);

// False for a controller without a channel or without a target.
bool size_qel(int controller);

// CMD_ENQUIRY3 to the current controller.
[[nodiscard]] Status read_enquiry3(ENQUIRE3& reply);

}  // namespace config
