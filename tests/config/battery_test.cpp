/*
 * Runs the program with -bbu against simulated controllers and checks what it reports about the
 * battery. The first test follows the reply to the recondition question through to the
 * controller's state; the second pairs other battery conditions with their messages.
 */
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

TEST(Battery, IsReconditionedOnlyAfterYesAndNothingIsLoaded) {
    for (const char* const reply : {"YES", "NO"}) {
        Scenario{controller("bridge", "battery_minutes = 179") + disks(1)}.run(
            config::main, {"-bbu"}, [&](User& user) {
                // 179 minutes are reported as 2 hours: the part hour is dropped, not rounded up to
                // 3.
                acknowledge(user, "can supply power for 2 hours.");
                answer(user, "Do you want to recondition the BBU ?", reply);
                const bool started = reply[0] == 'Y';
                if (started) acknowledge(user, "BBU reconditioning process started.");
                // Declining is not an error, so NO also ends with status 0.
                EXPECT_EQ(user.exit_status(), 0);
                EXPECT_EQ(user.controller().description.battery == sim::Battery::reconditioning, started);
                EXPECT_TRUE(user.commands(CMD_STARTDEV).empty());
                EXPECT_TRUE(user.machine().boards[0]->interrupt_enabled);
            });
    }
}

// The last case sets no battery state; its busy message comes from status 0x106 on opcode 0x70.
TEST(Battery, EveryOtherStateHasItsMessage) {
    const std::pair<std::string, const char*> cases[] = {
        {controller("pci-io"), "This feature is not supported by the selected controller."},
        {controller("pci-memory", "battery = 'none'"), "The Battery backup unit is not installed."},
        {controller("pci-memory", "battery = 'worn'"), "The Battery backup unit needs to be reconditioned."},
        {controller("pci-memory", "battery = 'reconditioning'"),
         "The reconditioning process is in progress."},
        {controller("pci-memory", "battery = 'invalid'"), "FATAL ERROR !!."},
        {controller("pci-memory", "fault = [{ opcode = 0x70, status = 0x106 }]"),
         "The battery backup unit is busy."},
    };
    for (const auto& [machine, message] : cases)
        Scenario{machine}.run(config::main, {"-bbu"}, [&](User& user) { user.see(message); });
}

}  // namespace
