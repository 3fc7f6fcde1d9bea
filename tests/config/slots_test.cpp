// Statuses of queued commands on their way back to the slots.
#include "config/access/slots.h"

#include "tests/config/stories.h"

using namespace config_tests;

namespace {

int return_stray_statuses(const platform::Arguments&) {
    config::arm_slot(7, {CMD_FLUSH});
    // This status settles slot 7. The next one finds nobody waiting there, and the third names the
    // index one past the last slot, so two of the three are strays.
    config::file_status(7, kSuccess);
    config::file_status(7, kNoSuchDevice);
    config::file_status(config::kCommandSlots, kUnknownOpcode);
    return 0;
}

TEST(Slots, AStatusThatNobodyWaitsForIsReported) {
    Scenario{controller("eisa")}.run(return_stray_statuses, [](User& user) {
        for (int stray = 0; stray < 2; ++stray)
            acknowledge(user, "Invalid sequence number in returned status");
        EXPECT_EQ(user.exit_status(), 0);
        // The stray is reported but still stored over the earlier kSuccess.
        EXPECT_EQ(config::cmd_slots[7].status, kNoSuchDevice);
    });
}

}  // namespace
