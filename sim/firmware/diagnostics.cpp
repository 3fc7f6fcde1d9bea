/*
 * Switches the diagnostic mode on and off and answers board tests with the results that the
 * description prescribes. suits_mode is the gate that dispatch asks before it schedules a command;
 * the handlers do not check the mode again. Malformed tests go to stop instead of getting a
 * status.
 */
#include "sim/firmware/diagnostics.h"

#include <algorithm>

#include "sim/stop.h"

namespace sim {
namespace {

constexpr u8 kSwitchOpcode = 0x31, kTestOpcode = 0x32;

constexpr u8 kOnTheBoard[] = {0x01, 0x03, 0x04, 0x05, 0x11};
constexpr u8 kThroughHostMemory[] = {0x13, 0x14, 0xFF};
constexpr u8 kOnOneChannel[] = {0x21, 0x22, 0x25, 0x31, 0x32, 0x33};
constexpr std::size_t kHostBufferSize = 8192;

bool among(std::span<const u8> codes, u8 code) { return std::ranges::count(codes, code) > 0; }

}  // namespace

bool suits_mode(const Controller& controller, const Command& command) {
    // The switch passes in both modes, or there would be no way back. In diagnostic mode 0x32
    // passes (true == true) and 0x02 does not (false == true).
    return command.opcode() == kSwitchOpcode ||
           (command.opcode() == kTestOpcode) == controller.diagnostic_mode;
}

Reply switch_diagnostic_mode(Controller& controller, const Command&) {
    controller.diagnostic_mode = !controller.diagnostic_mode;
    return kOk;
}

Reply run_board_test(Controller& controller, const Command& command) {
    const u8 code = command.bytes[2], repeats = command.bytes[3], channel = command.bytes[4];
    const bool on_a_channel = among(kOnOneChannel, code), moves_data = among(kThroughHostMemory, code);
    if (!on_a_channel && !moves_data && !among(kOnTheBoard, code)) stop("unknown board test");
    // A test that is not tied to a channel must name channel 0, hence the limit of 1.
    if (repeats != 1 || channel >= (on_a_channel ? controller.description.channels : 1))
        stop("board test with bad parameters");
    if (moves_data != (command.address() != 0)) stop("board test with a buffer too many or too few");

    if (moves_data) command.deliver(Bytes(kHostBufferSize, 0xA5));
    // The first match wins. A result without a channel fits whichever channel was asked for; a
    // test with no result listed succeeds.
    for (const BoardTestResult& result : controller.description.board_tests)
        if (result.code == code && result.channel.value_or(channel) == channel) return result.status;
    return kOk;
}

}  // namespace sim
