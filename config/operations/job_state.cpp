#include "config/operations/job_state.h"

#include "config/controller/read_config.h"
#include "config/model/copies.h"
#include "config/views/grid.h"

namespace config {

void read_back_after_job() {
    read_config_back();
    copy_to_working();
    redraw_device_grid();
}

}  // namespace config
