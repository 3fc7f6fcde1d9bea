// The I/O test of tape drives.
#include "sim/devices/tape.h"

#include "tests/diag/stories.h"

namespace diag_tests {
namespace {

// These are first bytes of CDBs, the byte by which sent() picks out commands.
constexpr u8 kRewind = 0x01, kRead = 0x08, kWrite = 0x0A, kFilemarks = 0x10, kErase = 0x19;

// Takes the destructive quick test as far as its confirmation and hands over to the story. The
// extra keys in `tape` go into the device description. With "-b TAPE" and a drive at target 4, bad
// blocks end up in TAPE.04.
void quick_test(const std::string& tape, const std::function<void(User&, const Scenario&)>& story) {
    Scenario scenario{machine_with("{ at = '0:4', type = 'tape', " + tape + " }")};
    scenario.run(diag::main, {"-b", "TAPE"}, [&](User& user) {
        choose_each(user, {"Device Diagnostics", "Tape I/O", "Quick Test", "YES"});
        story(user, scenario);
    });
}

// Apart from the short tape, the chunk counts fit 64 blocks written up to 2048 bytes at a time,
// but at least one block. Blocks of 512 bytes go 4 to a chunk, 64 / 4 = 16. Blocks of 600 go 3 to
// a chunk, 21.3 rounded up to 22. Blocks of 32768 go singly, 64 chunks. Block size 0 sends a byte
// count, 8 * 256 = 2048, with byte 1 clear. The tape of 22 blocks has room for 5 full chunks, and
// running out is no error.
TEST(Tapes, AreWrittenReadBackAndLeftBlank) {
    struct Case {
        std::string tape;
        std::size_t chunks;
        sim::Bytes write;
    };
    const Case cases[] = {
        {"block_size = 512", 16, {kWrite, 1, 0, 0, 4, 0}},
        {"block_size = 0", 16, {kWrite, 0, 0, 8, 0, 0}},
        {"block_size = 600", 22, {kWrite, 1, 0, 0, 3, 0}},
        {"block_size = 32768", 64, {kWrite, 1, 0, 0, 1, 0}},
        {"blocks = 22", 5, {kWrite, 1, 0, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        quick_test(c.tape, [&](User& user, const Scenario&) {
            user.see(kWentWell);
            EXPECT_EQ(sent(user, kWrite).front(), c.write);
            EXPECT_EQ(sent(user, kFilemarks).size(), c.chunks);
            EXPECT_EQ(sent(user, kRead).size(), c.chunks + 1);
            // The number of rewinds does not depend on the number of chunks.
            EXPECT_EQ(sent(user, kRewind).size(), 5u);
            EXPECT_TRUE(device<sim::Tape>(user, 0, 4).records.empty());
        });
    }
}

TEST(Tapes, ACompleteTestTakesAnyBlockCount) {
    // A count of 0 still causes one write; 160 blocks take 10 writes, 16 blocks each.
    for (const auto& [blocks, writes] : {std::pair{0u, 1u}, {160u, 10u}}) {
        Scenario{machine_with("{ at = '0:4', type = 'tape' }")}.run(diag::main, [&](User& user) {
            choose_each(user, {"Device Diagnostics", "Tape I/O", "Complete Test"});
            EXPECT_EQ(user.text_in(Look::disabled), " 1. Non-Destructive ");
            choose_each(user, {"2. Destructive", "YES", "TAP"});
            fill_in(user, {blocks});
            user.press(kEsc);
            user.type("y");
            user.see(kWentWell);
            EXPECT_EQ(sent(user, kWrite).size(), writes);
        });
    }
}

// Blocks 9 and 10 lie in the chunk of blocks 8 to 11, so 8 is what gets recorded, once for writing
// and once for reading.
TEST(Tapes, AFailedTransferIsRecordedUnderItsFirstBlock) {
    quick_test("bad_blocks = [9, 10]", [](User& user, const Scenario& scenario) {
        user.see(kWentWrong);
        EXPECT_TRUE(scenario.read_file("TAPE.04").ends_with("Target 4\r\n Block# 8\r\n Block# 8"));
    });
    quick_test("busy_operations = [0x0A]", [](User& user, const Scenario& scenario) {
        user.see(kWentWrong);
        // Every write is refused, up to the last chunk at block 60. The 0 right after it shows
        // that the reading pass still follows and starts from the beginning.
        EXPECT_NE(scenario.read_file("TAPE.04").find("Block# 60\r\n Block# 0"), std::string::npos);
    });
}

// These errors belong to no block: the list of bad blocks stays empty, yet the verdict is still
// one of failure.
TEST(Tapes, AFailedRewindEraseOrBlankCheckIsAnError) {
    for (const auto& [tape, message] : {std::pair{"medium = false", "Unable to rewind the Tape"},
                                        {"failing_operations = [0x19]", "Unable to erase the tape"}}) {
        quick_test(tape, [&](User& user, const Scenario&) {
            user.see(message);
            user.press(' ');
            user.see("has no Bad Blocks.");
            user.see(kWentWrong);
        });
    }
}

TEST(Tapes, WriteProtectionCanBeLiftedOrTheRunStopped) {
    for (const bool lifted : {true, false}) {
        quick_test("write_protected = true", [&](User& user, const Scenario&) {
            user.see("Unable to write to the Tape");
            // The program is waiting for a key here, so the protection has to change before the
            // key that lets it go on.
            device<sim::Tape>(user, 0, 4).description.write_protected = !lifted;
            user.press(' ');
            user.see(kTerminateQuestion);
            user.type(lifted ? "n" : "y");
            user.see(lifted ? kWentWell : "Press any key to continue");
        });
    }
}

TEST(Tapes, WithoutAShortEraseTheLongOneIsOffered) {
    for (const bool accepted : {true, false}) {
        quick_test("short_erase = false", [&](User& user, const Scenario&) {
            user.see("doesn't support SCSI ERASE SHORT command");
            user.type(accepted ? " Y" : " N");
            user.see(kWentWell);
            // Byte 1 of the last ERASE is 1 for the long form and 0 for the short one. After a
            // refusal the short one remains the last, the records stay on the tape, and the test
            // still counts as passed.
            EXPECT_EQ(sent(user, kErase).back()[1], accepted);
            EXPECT_EQ(device<sim::Tape>(user, 0, 4).records.empty(), accepted);
        });
    }
}

TEST(Tapes, TheWaitForFilemarksIsUnderTheWatchdog) {
    quick_test("silent_operations = [0x10]", [](User& user, const Scenario&) {
        user.see("Adapter not responding to commands.");
        EXPECT_TRUE(user.halted());
    });
}

}  // namespace
}  // namespace diag_tests
