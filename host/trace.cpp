#include "host/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/process.h"
#include "host/setup_error.h"
#include "platform/format.h"
#include "sim/firmware/pass_through.h"

namespace host {
namespace {

std::string hex(std::span<const u8> bytes) {
    std::string digits;
    for (const u8 byte : bytes) digits += platform::format("%02x", byte);
    return digits;
}

}  // namespace

std::string TracedCommand::line() const {
    std::string text = platform::format("ctl=%zu cmd=%s status=%04x", controller, hex(bytes).c_str(), status);
    if (!cdb.empty())
        text += platform::format(" dev=%u:%u cdb=%s", device.channel, device.target, hex(cdb).c_str());
    return text;
}

void trace_commands(sim::Machine& machine, const std::function<void(const TracedCommand&)>& sink) {
    for (std::size_t i = 0; i < machine.controllers.size(); ++i) {
        machine.controllers[i].on_finish = [i, sink](const sim::Command& command, u16 status) {
            TracedCommand traced{i, command.bytes, status};
            if (command.opcode() == sim::kPassThroughOpcode) {
                const sim::PassThroughRequest request{command};
                traced.device = request.device;
                traced.cdb.assign(request.cdb().begin(), request.cdb().end());
            }
            sink(traced);
        };
    }
}

void trace_to_file(sim::Machine& machine, const std::string& path) {
    std::FILE* const file = std::fopen(path.c_str(), "w");  // open for the rest of the run
    if (!file) throw SetupError{path + ": " + std::strerror(errno)};
    trace_commands(machine, [file, path](const TracedCommand& command) {
        if (std::fprintf(file, "%s\n", command.line().c_str()) < 0 || std::fflush(file) != 0)
            abort_run(kExitFailure, path + ": " + std::strerror(errno));
    });
}

}  // namespace host
