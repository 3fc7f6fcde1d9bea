// The configuration as a text file, for people to read.
#pragma once

namespace config {

void print_config();

}  // namespace config
