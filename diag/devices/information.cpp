/*
 * Lets the user pick a present device from the grid and shows what the last scan stored about it,
 * without sending the device a command.
 */
#include "diag/devices/information.h"

#include "diag/devices/grid.h"
#include "diag/devices/scan.h"
#include "platform/format.h"
#include "screen/shell.h"

namespace diag {
namespace {

using namespace screen;
using platform::format;

MenuResult show_device_info(Position at) {
    const DEV_INFO& device = device_at(at);
    Window view{{13, 49, 11, 30}, Look::normal, Border::twin};
    view.write(0, 3, "Device Information");
    view.rule(1);
    view.write(2, 1, "Vendor   : " + device.vendor);
    view.write(3, 1, "Model No : " + device.product);
    view.write(4, 1, "Revision : " + device.revision);
    // A tape shows 0 here, since its usable_capacity stays 0.
    view.write(6, 1, format("Size     : %u MB", device.size_mb()));
    view.write(7, 1, format("Channel  : %d", at.channel));
    view.write(8, 1, format("Target   : %2.2d", at.target));
    wait_with_help_line("Press any key to continue");
    // Keeps the grid open for another pick.
    return MenuResult::stay;
}

}  // namespace

void device_info_item() {
    // No condition is needed, as device_grid itself leaves out absent devices.
    device_grid([](Position) { return true; }, show_device_info);
}

}  // namespace diag
