/*
 * Answers for the battery unit from the controller's description: recondition_battery() changes
 * the state there, and battery_status() reports it from then on.
 */
#include "sim/firmware/battery.h"

#include "sim/stop.h"

namespace sim {
namespace {

constexpr u16 kNotInstalled = 0x0001, kBusy = 0x0106;

}  // namespace

Reply battery_status(Controller& controller, const Command& command) {
    constexpr u8 kOtherFlags = 0x40;
    if (command.bytes[2] != 0x10) stop("unknown request to the battery backup unit");
    if (controller.description.battery == Battery::none) return kNotInstalled;
    Bytes reply(12);
    put_le(reply, 0, 2, controller.description.battery_minutes);
    // The enumerator's value goes out as the code, so the order of the first four in Battery
    // matters; none has been turned away above.
    reply[10] = kOtherFlags | static_cast<u8>(controller.description.battery);
    command.deliver(reply);
    return kOk;
}

Reply recondition_battery(Controller& controller, const Command& command) {
    Battery& battery = controller.description.battery;
    if (command.bytes[2] != 0x12 || command.bytes[3] != 1) stop("unknown order to the battery backup unit");
    if (battery == Battery::none) return kNotInstalled;
    if (battery == Battery::reconditioning) return kBusy;
    battery = Battery::reconditioning;
    return kOk;
}

}  // namespace sim
