// Controllers that are targets on the SCSI bus of a host adapter.
#pragma once

#include "config/access/request.h"
#include "config/access/table.h"

namespace config {

int SCSI_init_qel(int count, Admit admit);
Status SCSI_qcmd(const Request& request);

// Takes the unit attention that each logical unit holds after a power-on or a new configuration, so that
// it does not fail the next command.
void SCSI_clear_target(u8 target);

}  // namespace config
