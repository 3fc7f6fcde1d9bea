// The command line, the search for controllers, the choice of one, and the way out.
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

TEST(Startup, EndsBeforeAnyScreen) {
    // The exit status tells the ways out apart: 1 after the usage text, 0 after an unsupported
    // option, 2 when no controller can be used. The last case does have two controllers, but one
    // has no channels and the other fails opcode 0x1C.
    const struct {
        std::string machine;
        platform::Arguments arguments;
        const char* text;
        int exit_status;
    } cases[] = {
        {"", {"-o", "-h", "-x"}, "\nusage :\n     -o  => override", 1},
        {"", {"-O", "-h"}, "\nOption not supported. Use '-h' for list of options.\n", 0},
        {"[pc]", {"-b"}, "PCI controller scan done, quiting...QEL470 not found. Please verify setup", 2},
        {"pc.pci_bios = false\n" + controller("pci-io"), {}, "QEL470 not found.", 2},
        {controller("eisa", "channels = 0") + controller("mca", "fault = [{ opcode = 0x1C, status = 1 }]"),
         {},
         "QEL470 not found.",
         2},
    };
    for (const auto& c : cases) {
        Scenario{c.machine}.run(config::main, c.arguments, [&](User& user) {
            EXPECT_TRUE(user.printed(c.text)) << c.text;
            EXPECT_EQ(user.exit_status(), c.exit_status);
        });
    }
}

TEST(Startup, ListsEightControllersInBusOrderPastAForeignBridge) {
    // The controllers are described in another order than the one expected on screen, so the rows
    // prove the sorting: EISA first, then PCI, then Micro Channel. The EISA controller with slot =
    // 0 is listed as slot 16, and the Micro Channel one with slot = 2 as slot 3.
    const std::string machine =
        controller("mca", "slot = 2") + controller("mca", "slot = 5") +
        controller("bridge", "subsystem_vendor = 0x1234") + controller("bridge") +
        controller("pci-memory", "channels = 7\ntargets = 20") + controller("pci-io") +
        controller("pci-io", "device_id = 1\nfirmware = '2.59'") + controller("eisa", "slot = 0") +
        controller("eisa", "slot = 3") + controller("eisa", "slot = 15");
    Scenario{machine}.run(config::main, [](User& user) {
        int row = 8;
        for (const char* const item :
             {"QEL470E at slot   3  (F/W  2.42)", "QEL470E at slot   15", "QEL470E at slot   16",
              "QEL470P/PK (PCI) # 1 (F/W  2.59) ", "QEL470PN   (PCI) # 2 (F/W  3.52-0-2)",
              "QEL470PH   (PCI) # 3 (F/W  4.06-0-35)", "QEL2238P   (PCI) # 4", "QEL470M at slot   3"})
            EXPECT_PRED_FORMAT2(testing::IsSubstring, item, user.row(row++));
        // Nine controllers qualify: three EISA, four PCI and two Micro Channel. The ninth, Micro
        // Channel with slot = 5, would show as slot 6, but the list is full at eight.
        user.see_no("slot   6");
        user.choose("QEL470PH");
        // The machine gives this controller 7 channels and 20 targets; the screen limits them to 5
        // and 15.
        user.see("5 Channel - 15 Target QEL470PH   #3 ");
    });
}

TEST(Startup, ThePciSearchEndsAfterEightCandidatesEvenIfNoneIsAccepted) {
    std::string machine = controller("pci-memory") + controller("mca");
    // With no targets these eight are candidates that get refused, yet they use up the search. The
    // pci-memory controller, which comes after the pci-io ones, is not reached, and the Micro
    // Channel one is left as the sole choice.
    for (int n = 0; n < 8; ++n) machine += controller("pci-io", "targets = 0");
    Scenario{machine}.run(config::main, [](User& user) { user.see("QEL470M  in Slot"); });
}

TEST(Startup, TheLoadedControllerAloneHasItsInterruptOffAndNothingCarriesOver) {
    const std::string machine = controller("eisa") + disks(4) + controller("pci-memory") + disks(3, 32);
    Scenario{machine}.run(config::main, [](User& user) {
        // The pair follows the order of the machine text: EISA board first, PCI board second.
        const auto interrupts = [&] {
            return std::pair{user.machine().boards[0]->interrupt_enabled,
                             user.machine().boards[1]->interrupt_enabled};
        };
        user.choose("QEL470E");
        EXPECT_EQ(interrupts(), std::pair(false, true));
        configure_automatically(user);
        user.press(' ');

        user.choose("Select QEL470");
        acknowledge(user, "have not been initialized.");
        answer(user, "Do you want to proceed with Selection ?", "YES");
        user.choose("QEL470PH");
        EXPECT_EQ(interrupts(), std::pair(true, false));
        configure_automatically(user);
        acknowledge(user, "Number of Physical drives = 3");
        // Target 3 exists on the first controller, with four disks, but not on the second, with
        // three. An entry here would be left over from the first configuration.
        EXPECT_EQ(user.controller(1).configuration.device({0, 3}), sim::DeviceEntry{});

        user.press(kEsc, 2);
        user.press(kEsc);
        answer(user, "Do you really want to Exit Config Utility ?", "YES");
        EXPECT_EQ(user.exit_status(), 0);
        EXPECT_EQ(interrupts(), std::pair(true, true));
    });
}

TEST(Startup, TheDiagnosticsItemLeavesWithoutAQuestion) {
    Scenario{controller("mca")}.run(config::main, [](User& user) {
        user.type("d");
        user.see("You CANNOT return back to the");
        // A yes/no question would take the n as a refusal and keep the program running; here it
        // ends all the same.
        user.type("ny");
        EXPECT_EQ(user.exit_status(), 0);
    });
}

TEST(Startup, KeysTypedAheadOfLeavingTheDiagnosticsItemAreDropped) {
    Scenario{controller("mca")}.run(config::main, [](User& user) {
        user.type("d");
        user.press_ahead({kEsc, 't'});
        user.see_no("You CANNOT return back to the");
        user.see_no("Bad Block Table");
        user.see("Use Cursor keys for selection, hit <ENTER> to select, <ESC> to Quit");
    });
}

TEST(Startup, ASilentControllerEndsInTheFatalBoxAfterAMinute) {
    for (const char* const attach : {"eisa", "mca", "pci-io", "pci-memory", "bridge"}) {
        Scenario{controller(attach, "fault = [{ opcode = 0x10, status = 'silent' }]")}.run(
            config::main, [](User& user) {
                user.see("Adapter not responding to commands.");
                user.see("FATAL ERROR !!. Cannot continue. RESET system to restart");
                EXPECT_EQ(user.exit_status(), 70);
                // The division drops the fraction, so any time from 61 seconds up to just under 62
                // passes.
                EXPECT_EQ(user.machine().pc.clock.now_ns() / sim::kSecond, 61u);
            });
    }
}

}  // namespace
