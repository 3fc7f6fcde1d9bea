// Filling the current controller's entry from what it says of itself.
#pragma once

#include "platform/types.h"

namespace qellib {

// What a failed enquiry would have told stays 0.
void enquire_qel();

// After enquire_qel: counts channels and targets. False if that is no controller we can work with.
bool size_qel();

// All ones, after a message and a key, if the controller does not tell.
u32 get_brd_hid();

}  // namespace qellib
