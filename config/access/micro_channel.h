// Controllers in Micro Channel slots.
#pragma once

#include "config/access/request.h"
#include "config/access/table.h"

namespace config {

int MC_init_qel(int count, Admit admit);
Status MC_qcmd(const Request& request);
void MC_post_cmd(int slot);
void MC_read_sts();
void MC_qeli_dis(u8 slot);
void MC_qeli_en(u8 slot);

}  // namespace config
