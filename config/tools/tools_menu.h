#pragma once

namespace config {

void tools_menu();

}  // namespace config
