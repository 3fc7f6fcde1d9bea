#pragma once

namespace config {

// Makes the controller copy what the current controller holds, and learns which form it uses. With
// `override_exceptions`, a configuration that cannot be used counts as empty instead of being fatal.
void read_config(bool override_exceptions = false);

}  // namespace config
