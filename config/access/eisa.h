// Controllers in EISA slots.
#pragma once

#include "config/access/request.h"
#include "config/access/table.h"

namespace config {

// Fills the table from index count on and returns the new count, without exceeding
// kMaxControllers.
int EISA_init_qel(int count, Admit admit);
Status EISA_qcmd(const Request& request);
void EISA_post_cmd(int slot);
void EISA_read_sts();
void EISA_qeli_dis(u8 slot);
void EISA_qeli_en(u8 slot);

}  // namespace config
