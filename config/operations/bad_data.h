#pragma once

#include <span>

namespace config {

// Lists the blocks of these system drives whose data a rebuild could not recover. Without any, shows nothing.
void show_bad_data(std::span<const int> sys_drives);

}  // namespace config
