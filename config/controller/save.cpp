/*
 * Merges the disk states held by the controller, prepares the devices and only then writes the
 * working copy, so that the merged states go out with it.
 */
#include "config/controller/save.h"

#include "config/controller/read_config.h"
#include "config/controller/write_config.h"
#include "config/model/drives.h"
#include "config/shell/boxes.h"

namespace config {

bool save_config() {
    const Window busy = show_help_line(kSavingConfiguration);
    if (!take_states_held_by_controller()) {
        message_box(
            "The configuration must first be read back from the adapter, and it could not be read. Nothing has been saved.");
        return false;
    }
    if (!prepare_devices()) fatal_box("FATAL ERROR. Invalid device state in state table.");
    const bool written = write_config(working.image);
    // Done after a refused write too; the result still tells of the write.
    read_config();
    return written;
}

}  // namespace config
