#pragma once

#include "config/operations/init_run.h"

namespace config {

// Writes zeros to every block through queued commands, and returns when all of them have ended.
void init_by_writes(InitRun& run);

}  // namespace config
