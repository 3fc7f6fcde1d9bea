/*
 * Drives the program's automatic configuration on simulated machines and checks what the user sees
 * and what the controller holds afterwards. Each test describes a machine as text, runs
 * `config::main` on it in a `Scenario`, and plays the user in a callback. A refused configuration
 * or a failed write must not pass for a success.
 */
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

TEST(Automatic, MakesOneRaid5DriveOnEveryBoardAndTheNextRunShowsIt) {
    const std::string machines[] = {
        controller("eisa"),
        controller("mca"),
        controller("pci-io", "device_id = 1"),
        controller("pci-io"),
        controller("pci-memory"),
        controller("bridge"),
        "pc.a20 = false\n" + controller("pci-memory"),
        "pc.mode = 'v86'\n" + controller("pci-memory"),
        "pc.mode = 'v86'\n" + controller("bridge"),
    };
    for (const std::string& machine : machines) {
        SCOPED_TRACE(machine);
        // Four disks of 16 MB, a larger one and a tape. The four make the array, the disk of 20 MB
        // becomes a standby, and the tape gets no entry.
        Scenario scenario{machine + disks(3) + disk("1:0") + disk("1:1", 20) +
                          disk("1:2", 64, "type = 'tape'")};
        scenario.run(config::main, [](User& user) {
            configure_automatically(user, true);
            user.see("Available Capacity        = 48 MB");
            user.see("Automatic configuration successfully done.");

            const sim::Configuration held = user.controller().stored_configuration();
            ASSERT_EQ(held.drive_count(), 1u);
            // Three disks' worth of data, 3 * 16 = 48 MB, is the capacity seen above. The array
            // takes its disks by target first and channel second, so 1:0 comes before 0:1.
            EXPECT_EQ(held.drive(0),
                      (sim::SystemDrive{5, true, false, {{{{0, 0}, {1, 0}, {0, 1}, {0, 2}}, 0, 16 * kMb}}}));
            EXPECT_EQ(held.device({1, 0}), (sim::DeviceEntry{true, sim::kOnline, 16 * kMb}));
            EXPECT_EQ(held.device({1, 1}), (sim::DeviceEntry{true, sim::kStandby, 20 * kMb}));
            EXPECT_EQ(held.device({1, 2}), sim::DeviceEntry{});

            const sim::Bytes& label = user.controller().label;
            // The length of 6 takes in the terminating zero, which must be in the label too.
            EXPECT_EQ(std::string(label.begin(), label.begin() + 6), std::string("TARLO", 6));
            // The mask leaves the second of the four bytes out of the comparison.
            EXPECT_EQ(sim::get_le(label, 64, 4) & 0xFFFF00FF, (12u + 98) << 16 | (10 + 3));
        });
        // A second start has to find the drive in what the controller stored.
        scenario.run(config::main, [](User& user) {
            user.choose("View/Update");
            user.choose("Define System Drive");
            user.see("0    │         48    │  5   │ WRITE BACK");
        });
    }
}

TEST(Automatic, SizesBeyondThirtyTwoBitsAndAtTheFirmwaresLimit) {
    // One disk's worth goes to parity: 5 * 70006 = 350030 MB. The other two would come to
    // 14,000,000 and 140,012 MB, and are cut to the limit of their form of configuration.
    const std::pair<std::string, std::string> cases[] = {
        {controller("pci-memory") + disks(6, 70006), "= 350030 MB"},
        {controller("pci-memory") + disks(8, 2000000), "= 1048572 MB"},
        {controller("eisa") + disks(3, 70006), "= 32768 MB"},
    };
    for (const auto& [machine, capacity] : cases) {
        Scenario{machine}.run(config::main, [&](User& user) {
            configure_automatically(user);
            user.see(capacity);
        });
    }
}

TEST(Automatic, RefusesDisksThatMakeNoArray) {
    // A different block size, one larger disk, nine disks, and a target number that is too high.
    // All get the same message, whatever the reason.
    const std::string cases[] = {
        controller("pci-memory") + disks(2) + disk("1:0", 16, "block_size = 1024"),
        controller("pci-memory") + disks(3) + disk("1:0", 17), controller("pci-memory") + disks(9),
        controller("eisa", "targets = 16") + disks(2) + disk("0:8"),  // the older form could not record it
    };
    for (const std::string& machine : cases) {
        Scenario{machine}.run(config::main, [](User& user) {
            user.choose("Automatic Configuration");
            user.choose("NO");
            user.see("Automatic configuration FAILED, as all drives are not of the same size");
            // Nothing may have been stored on the way to the refusal.
            EXPECT_TRUE(user.controller().nvram.sections.empty());
        });
    }
}

TEST(Automatic, PromisesImmediateUseOnlyFromFirmware405Build25) {
    // Two neighbouring builds, so that the test pins the exact border.
    for (const auto& [firmware, advice] :
         {std::pair{"4.05-0-24", "Make sure to INITIALIZE"}, {"4.05-0-25", "available for immediate use"}}) {
        Scenario{controller("pci-memory", "firmware = '" + std::string{firmware} + "'") + disks(3)}.run(
            config::main, [&](User& user) {
                configure_automatically(user);
                acknowledge(user, advice);
                user.press(kEsc);
                // The first letter tells the cases apart: only the firmware that asks for an
                // initialization may warn about it on the way out.
                EXPECT_EQ(user.shows("have not been initialized"), advice[0] == 'M');
            });
    }
}

TEST(Automatic, ARefusedWriteIsNoSuccess) {
    Scenario{controller("pci-memory") + disks(3)}.run(config::main, [](User& user) {
        refuse(user, CMD_WRITECONFIG2, 0x0F00);
        configure_automatically(user);
        acknowledge(user, "Error occured in writing the configuration");
        user.see("Main Menu");
        user.see_no("successfully");
        // The last command is a read: after the failure the program fetches again what the
        // controller really holds.
        EXPECT_EQ(user.commands().back().opcode(), CMD_READCONFIG2);
    });
}

}  // namespace
