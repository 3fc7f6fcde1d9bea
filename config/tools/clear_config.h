#pragma once

namespace config {

void clear_config();

}  // namespace config
