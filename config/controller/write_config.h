// Writing a configuration to the current controller. Each result is false if the controller refused.
#pragma once

#include "config/model/image.h"

namespace config {

// The configuration, then its label, telling the user of any refusal. The result is the configuration's.
[[nodiscard]] bool write_config(const CONFIG_IMAGE& image);

// The two commands alone.
[[nodiscard]] bool send_config(const CONFIG_IMAGE& image);
[[nodiscard]] bool send_label();

// What a SCSI-attached controller needs after a new configuration; for the others it does nothing.
void clear_unit_attention();

}  // namespace config
