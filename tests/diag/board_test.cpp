// Board diagnostics.
#include "tests/diag/stories.h"

namespace diag_tests {
namespace {

// Opcodes. The same two numbers also occur as test codes in byte 2 of a kDiagTest command, as in
// "31 32 ", so a search for one can find the other.
constexpr u8 kDiagMode = 0x31, kDiagTest = 0x32;

// The test codes sent so far, each with its channel if that is not 0.
std::string tests_run(const User& user) {
    // Byte 2 holds the test code and byte 4 the channel: code 0x22 on channel 3 gives "22:3 ", on
    // channel 0 just "22 ". Every entry ends in a space, and so must the expected strings. The
    // list covers the whole scenario, not just the latest run.
    std::string codes;
    for (const host::TracedCommand& command : user.commands(kDiagTest))
        codes += command.bytes[4] ? format("%02X:%d ", command.bytes[2], command.bytes[4])
                                  : format("%02X ", command.bytes[2]);
    return codes;
}

TEST(Board, EntersRunsAndLeavesOnEveryBus) {
    for (const std::string mode : {"real", "v86"}) {
        for (const std::string attach :
             {"'eisa'", "'pci-io', device_id = 1", "'pci-io'", "'pci-memory'", "'bridge'"}) {
            // The attach text is pasted into an inline table, so it brings its own quotes and may
            // carry a further key, as the one with device_id does.
            Scenario scenario{"pc.mode = '" + mode + "'\ncontroller = [{ channels = 2, attach = " + attach +
                              "}]"};
            scenario.run(diag::main, [&](User& user) {
                choose_each(user, {"Board Diagnostics", "All Tests"});
                user.press(kEnter);
                user.see(kWentWell);
                // A test that works on a channel runs on both channels before the next code
                // starts. All Tests leaves out codes 04, 05 and 13, which have menu items of their
                // own.
                EXPECT_EQ(tests_run(user), "01 03 11 14 31 31:1 32 32:1 21 21:1 22 22:1 25 25:1 33 33:1 FF ");
                user.press(' ');
                user.press(kEsc);
                EXPECT_FALSE(user.controller().diagnostic_mode);
                // A reset shows only in the simulated time it takes: more than a minute on the
                // clock means that one took place. The prefix test below matches both pci-io
                // variants, but not pci-memory.
                const bool was_reset = user.machine().pc.clock.now_ns() > 60 * sim::kSecond;
                EXPECT_EQ(was_reset, attach.starts_with("'pci-io'"));
                // The controller is still in use after the board tests, so its interrupt stays
                // off; going on to the device tests shows that it answers again.
                EXPECT_FALSE(user.machine().boards[0]->interrupt_enabled);
                user.choose("Device Diagnostics");
                user.see("Hard Disk I/O Test");
            });
        }
    }
}

TEST(Board, MicroChannelAsksFirstAndEndsInTheResetBox) {
    Scenario{"controller = [{ attach = 'mca' }]"}.run(diag::main, [](User& user) {
        user.choose("Board Diagnostics");
        user.see("<POWER DOWN> / <RESET> the system after completing the diagnostics.");
        // Enter takes the answer that is preset, which declines: no command to change the mode has
        // been sent. The second attempt has to choose YES.
        user.press(kEnter);
        EXPECT_TRUE(user.commands(kDiagMode).empty());

        choose_each(user, {"Board Diagnostics", "YES", "All Tests"});
        user.press(kEnter);
        user.see(kWentWell);
        user.press(kEsc, 2);
        user.see("HARD Reset ONLY");
        EXPECT_TRUE(user.halted());
        EXPECT_EQ(user.exit_status(), 0);
        EXPECT_FALSE(user.controller().diagnostic_mode);
        // Here the program has ended, so the interrupt is back on, unlike on the buses where it
        // returns to the menu.
        EXPECT_TRUE(user.machine().boards[0]->interrupt_enabled);
    });
}

TEST(Board, EveryItemRunsItsSteps) {
    // Selection letters: of the sub-menu, then of the item.
    const std::pair<std::string, std::string> items[] = {
        {"ma", "01 03 04 05 "}, {"md", "01 "}, {"mn", "03 "}, {"mr", "04 "},          {"mv", "05 "},
        {"ta", "11 14 13 "},    {"th", "11 "}, {"tl", "14 "}, {"td", "13 "},          {"sa", "31 32 "},
        {"sc", "31 "},          {"sp", "32 "}, {"id", "21 "}, {"it", "21 22 25 33 "}, {"ia", "25 "},
    };
    Scenario{"controller = [{ attach = 'eisa', channels = 1 }]"}.run(diag::main, [&](User& user) {
        user.type("b");
        // The expected text lives in the loop's initializer and grows from item to item, because
        // tests_run lists everything since the start. Two passes add the codes twice: after "ma"
        // it is "01 03 04 05 01 03 04 05 ", and "md" appends "01 01 ".
        for (std::string expected; const auto& [letters, codes] : items) {
            user.type(letters);
            fill_in(user, {2});
            user.see("Current pass  : 2");
            user.see(kWentWell);
            EXPECT_EQ(tests_run(user), expected += codes + codes) << letters;
            user.press(kEsc, 2);
        }
    });
}

TEST(Board, DecodesResults) {
    struct Case {
        std::string letters;
        // The simulated board answers the test with this code with this status. For the parity
        // test 0x80 reads as odd parity in byte 0, and 0xC1 as even parity in byte 1.
        unsigned code, status;
        std::string line;
        // False also where the line says "Unknown Status received" but the run still counts as a
        // success. That does not hold for each test: code 0x13 with status 7 is unknown and fails.
        bool fails = true;
        // The NVRAM result depends on it: status 0x0080 is a failure with three channels and a
        // pass with four.
        int channels = 1;
    };
    // clang-format off
    const Case cases[] = {
        {"md", 0x01, 0x0006, "DRAM test failed because of Byte2 error during 1 iteration(s)"},
        {"md", 0x01, 0x0104, "DRAM test passed 1 iteration(s)", false},
        {"mv", 0x05, 0x0200, "Verify DRAM test passed 1 iteration(s)", false},
        {"mn", 0x03, 0x0080, "NVRAM test failed because of Byte0 error during 1", true, 3},
        {"mn", 0x03, 0x0080, "NVRAM test passed", false, 4},
        {"th", 0x11, 0x0001, "BMIC command register read/write mismatch during 1 iteration(s)"},
        {"tl", 0x14, 0x0007, "Loop-Back test failed because of Byte3 error"},
        {"td", 0x13, 0x0004, "Xfr from HSX to Memory failed"},
        {"td", 0x13, 0x0007, "Unknown Status received 7"},
        {"sc", 0x31, 0x0025, "SCSI cable test failed on channel 1, Error Code : 5", true, 2},
        {"id", 0x21, 0x0025, "Data test failed because of bit 5 on channel 0"},
        // The parity and both processor tests fail only on the results that they name.
        {"sp", 0x32, 0x00C1, "on channel 0 because of even parity problem in byte 1"},
        {"sp", 0x32, 0x0080, "on channel 0 because of odd parity problem in byte 0"},
        {"sp", 0x32, 0x0082, "Unknown Status received 130", false},
        {"sp", 0x32, 0x0041, "Unknown Status received 65", false},
        {"sp", 0x32, 0x0101, "Unknown Status received 1", false},
        {"it", 0x22, 0x0001, "Address test failed on channel 0 because of data pattern mismatch"},
        {"it", 0x22, 0x0002, "Address test failed on channel 0 because of SIOP time out during the test"},
        {"it", 0x22, 0x0003, "Unknown Status received 3", false},
        {"it", 0x22, 0x00FF, "Unknown Status received 255", false},
        {"ia", 0x25, 0x0001, "execution test failed on channel 0 because of data pattern mismatch"},
        {"ia", 0x25, 0x0002, "execution test failed on channel 0 because of SIOP time out during the test"},
        {"ia", 0x25, 0x0003, "Unknown Status received 3", false},
        {"ia", 0x25, 0x0080, "Unknown Status received 128", false},
        {"it", 0x33, 0x0001, "SCSI Loop-Back test failed on channel 0"},
        {"a",  0xFF, 0x0001, "BMIC Loop-Back Test failed during 1 iteration(s)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The last argument is a comparison used as a number: the cable test, code 0x31, gets its
        // result on channel 1 and the others on channel 0. That is why the cable case needs two
        // channels.
        Scenario scenario{
            format("[[controller]]\nattach = 'eisa'\nchannels = %d\n"
                   "board_test = [{ code = %u, status = %u, channel = %d }]",
                   c.channels, c.code, c.status, c.code == 0x31)};
        scenario.run(diag::main, [&](User& user) {
            user.type('b' + c.letters);
            user.press(kEnter);
            user.see(c.line);
            // A failure first stops in a box of its own; without a key there the closing verdict
            // does not come up.
            if (c.fails) {
                user.see("An Error occured during the test");
                user.press(' ');
            }
            user.see(c.fails ? kWentWrong : kWentWell);
        });
    }
}

TEST(Board, AnUnnamedResultOnOneChannelOfABridgeIsShownAndTheRunStillSucceeds) {
    Scenario scenario{
        "[[controller]]\nattach = 'bridge'\nchannels = 5\n"
        "board_test = [{ code = 0x22, channel = 3, status = 3 }]"};
    scenario.run(diag::main, [](User& user) {
        user.type("b");
        user.press(kDown, 4);
        user.press(kEnter);
        user.see("SCSI I/O PROCESSOR TEST");
        user.press(kEnter);
        // Stopped once the scripts test has run on channel 0, so the address lines are still in view.
        user.pause_when([&user] { return user.commands(kDiagTest).size() == 11; });
        // The pause has to be armed before this key starts the run. Eleven commands are five of
        // code 21, five of code 22 and the first of code 25.
        user.press(kEnter);
        user.see("SCSI I/O Processor Address test passed on channel 2");
        user.see("Unknown Status received 3");
        user.see("SCSI I/O Processor Address test passed on channel 4");
        user.see_no("An Error occured");
        user.resume();
        user.see(kWentWell);
        EXPECT_EQ(tests_run(user),
                  "21 21:1 21:2 21:3 21:4 22 22:1 22:2 22:3 22:4 25 25:1 25:2 25:3 25:4 "
                  "33 33:1 33:2 33:3 33:4 ");
        user.press(' ');
        user.press(kEsc, 2);
        EXPECT_FALSE(user.controller().diagnostic_mode);
        user.see("DIAGNOSTICS MENU");
    });
}

TEST(Board, PassCountsAndTermination) {
    Scenario scenario{"controller = [{ attach = 'eisa', fault = [{ opcode = 0x32, nth = 1, status = 1 }] }]"};
    scenario.run(diag::main, [](User& user) {
        const auto pause_at = [&](std::size_t tests) {
            // The count is taken over the whole scenario, so later calls need higher numbers. It
            // is captured by value because the condition is still checked after pause_at has
            // returned.
            user.pause_when([&user, tests] { return user.commands(kDiagTest).size() == tests; });
        };
        user.type("bmd");
        fill_in(user, {0});
        EXPECT_EQ(tests_run(user), "");

        user.type("d");
        // 40000 does not fit a signed 16-bit number; the screen must still show it as typed.
        fill_in(user, {40000});
        user.see("An Error occured");
        pause_at(3);
        user.press(' ');
        user.see("No of passes  : 40000");
        user.press(' ');
        user.see(kTerminateQuestion);
        pause_at(5);
        // Esc declines to terminate, so the run goes on from the third test to the fifth.
        user.press(kEsc);
        terminate_run(user);
        user.see("MEMORY TEST");

        user.type("d7");  // Esc keeps the preset, and the earlier run's error is not this one's
        user.press(kEsc);
        user.see(kWentWell);
        // Five tests came before, and the preset adds one pass. Had the typed 7 counted, there
        // would be twelve.
        EXPECT_EQ(user.commands(kDiagTest).size(), 6u);
    });
}

TEST(Board, AStepWithoutItsBufferFailsUnsent) {
    // The small heap cannot supply the transfer test's buffer. The step must then count as failed,
    // not as skipped, and no command may go out without memory behind it.
    Scenario{"pc.heap = 4096\ncontroller = [{ attach = 'eisa' }]"}.run(diag::main, [](User& user) {
        user.type("btd");
        user.press(kEnter, 2);
        user.see(kWentWrong);
        EXPECT_EQ(tests_run(user), "");
    });
}

}  // namespace
}  // namespace diag_tests
