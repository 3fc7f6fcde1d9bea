// Device diagnostics: the menus of what can be done with the devices behind the controller.
#pragma once

namespace diag {

void device_diagnostics();

}  // namespace diag
