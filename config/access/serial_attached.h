// The controller on COM1. It has no way of its own into our memory, so between a command and its
// completion we do its reading and writing for it.
#pragma once

#include "config/access/request.h"
#include "config/access/table.h"

namespace config {

int SER_init_qel(int count, Admit admit);
Status SER_qcmd(const Request& request);

}  // namespace config
