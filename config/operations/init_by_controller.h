#pragma once

#include "config/operations/init_run.h"

namespace config {

// An external controller initialises its drives itself, and is only asked how far it has got.
void init_by_controller(InitRun& run);

}  // namespace config
