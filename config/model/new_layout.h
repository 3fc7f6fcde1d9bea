#pragma once

#include "config/model/devices.h"
#include "config/model/sizes.h"

namespace config {

// A configuration made from scratch uses the new disk layout. Unless `make_and_save` returns true, the
// controller still holds the one it had, and the layout is that one's again.
void with_new_layout(auto make_and_save) {
    const bool switched = !new_layout;
    if (switched) set_layout(true);
    const bool config_saved = make_and_save();
    if (switched && !config_saved) set_layout(false);
}

}  // namespace config
