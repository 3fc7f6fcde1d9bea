/*
 * Moves the controller's kept blocks of bytes to and from the host, and starts devices. A write
 * replaces the whole block, at the size the controller already holds, and commits it before
 * replying.
 */
#include "sim/firmware/settings.h"

#include <algorithm>

#include "platform/format.h"
#include "sim/stop.h"

namespace sim {

// The bytes are delivered whatever their status; the reply code tells the host whether to accept
// them. A write_configuration sets it back to kOk.
Reply read_configuration(Controller& controller, const Command& command) {
    command.deliver(controller.configuration.bytes);
    return controller.configuration_status;
}

Reply read_stored_configuration(Controller& controller, const Command& command) {
    command.deliver(controller.stored_configuration().bytes);
    return kOk;
}

Reply write_configuration(Controller& controller, const Command& command) {
    const auto initializing = [](const Array& array) { return array.initialization.has_value(); };
    // Running jobs and initializations refer to drives by number when they end, so the drives must
    // not be replaced under them.
    if (!controller.job.empty() || std::ranges::any_of(controller.arrays, initializing)) return kJobRunning;
    controller.configuration.bytes = command.fetch(controller.configuration.bytes.size());
    controller.configuration_status = kOk;
    controller.commit_configuration();
    return kOk;
}

Reply flush_cache(Controller&, const Command&) { return kOk; }

Reply start_device(Controller& controller, const Command& command) {
    constexpr u16 kSpinningUp = 0x0002, kNoDevice = 0x0102;
    constexpr u8 kNewerFormFlag = 0x20;
    const Address at = command.device();
    if (!controller.has_position(at)) return kNoSuchPosition;
    Device* const device = controller.device(at);
    if (!device) return kNoDevice;

    // The flag is dropped before the comparison, so 0x23 is treated as 0x03. A state outside the
    // list stops the machine.
    const u8 state = command.bytes[4] & ~kNewerFormFlag;
    if (state != kDead && state != kWriteOnly && state != kOnline && state != kOffline && state != kStandby)
        stop(platform::format("device started in state %u, which no controller stores", state));
    // The new state is stored only once start() succeeds; until then the host gets kSpinningUp and
    // the old state stays.
    if (!device->start()) return kSpinningUp;
    controller.set_device_state(at, state);
    return kOk;
}

Reply read_parameters(Controller& controller, const Command& command) {
    command.deliver(controller.parameters);
    return kOk;
}

Reply write_parameters(Controller& controller, const Command& command) {
    controller.parameters = command.fetch(controller.parameters.size());
    // Nvram skips a commit of unchanged bytes, so writing the same parameters again does not call
    // `on_commit`.
    controller.nvram.commit("parameters", controller.parameters);
    return kOk;
}

Reply write_label(Controller& controller, const Command& command) {
    controller.label = command.fetch(controller.label.size());
    controller.nvram.commit("label", controller.label);
    return kOk;
}

}  // namespace sim
