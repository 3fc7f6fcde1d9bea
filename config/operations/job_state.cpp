/*
 * Reads the configuration back after a job, then renews the working copy and the grid even when
 * the read failed, and only then reports the failure.
 */
#include "config/operations/job_state.h"

#include "config/controller/read_config.h"
#include "config/model/copies.h"
#include "config/shell/boxes.h"
#include "config/views/grid.h"

namespace config {

void read_back_after_job(JobChanges changes) {
    const bool read = read_config_back(changes == JobChanges::states);
    copy_to_working();
    redraw_device_grid();
    if (!read)
        message_box(
            "The configuration could not be read back from the adapter; the screens show it as it was. Restart the utility before changing anything.");
}

}  // namespace config
