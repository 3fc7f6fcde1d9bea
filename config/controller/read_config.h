#pragma once

#include <optional>

#include "config/model/image.h"

namespace config {

// Makes the controller copy what the current controller holds, and learns which form it uses. With
// `override_exceptions`, a configuration that cannot be used counts as empty instead of being fatal.
void read_config(bool override_exceptions = false);

// The same, once the controller has changed the configuration by itself. The run has just been working
// with it, so one that fails its checksum now cannot be taken for an empty one. It is fatal, unless the
// copy held may stand: then false, with the model and the form in use left as they were.
[[nodiscard]] bool read_config_back(bool held_copy_may_stand);

// Whether a read-back after a job has failed, and no read has succeeded since: the controller may have
// changed the states of disks that the copy held still shows as they were.
bool held_copy_is_behind();

// What the controller holds now, leaving the model alone: it changes the states of system drives by
// itself. No value for a configuration that cannot be used.
std::optional<CONFIG_IMAGE> read_held_config();

// Where the copy held could not be read back after a job, the controller has changed the states of disks
// by itself since, and every state that this program changes goes to the controller too. So the disks of
// that configuration, where the working copy still holds it, take the states that the controller holds:
// dead and online alike. False, with nothing changed, where that cannot be read either: a save would
// then be made blind.
[[nodiscard]] bool take_states_held_by_controller();

}  // namespace config
