/*
 * Drives the flash routines over the simulated bus, first against a board's chip with one bad
 * block, then against a device that does not become ready.
 */
#include "qellib/flash.h"

#include "platform/clock.h"
#include "qellib/bfl.h"
#include "tests/harness/scenario.h"

using namespace harness;
using namespace qellib;

namespace {

TEST(FlashChip, TakesEachByteInItsLaneAndOnlyAnEraseSetsBitsAgain) {
    Scenario{"controller = [{ attach = 'bridge-blank', unwritable_blocks = [2] }]"}.call([](sim::Machine&
                                                                                                machine) {
        const PCI_INFO board = InitAllBlankTqel(1, 0).at(0);
        // Offset 0x30 is the PCI expansion ROM base register, and bit 0 switches its decoding on.
        // This must come before the first access to the chip at that base.
        Write32BitPciConfigValue(board, 0x30, board.MemoryBaseAddr1 | 1);
        const FlashChip chip{board.MemoryBaseAddr0, board.MemoryBaseAddr1};
        const auto around_the_boundary = [&] {
            // The last two bytes of block 0 and the first two of block 1, lowest address first.
            return sim::get_be(machine.controllers[0].flash.contents(), 0xFFFE, 4);
        };

        EXPECT_EQ(Program08BitsFlashBlock(chip, 0xFFFF, sim::Bytes{0x12, 0x34, 0x56}), FlashResult::success);
        // Programming can clear bits but not set them: 0x56 & 0x0F leaves 0x06 at 0x10001.
        EXPECT_EQ(Program08BitsFlashBlock(chip, 0x10001, sim::Bytes{0x0F}), FlashResult::success);
        EXPECT_EQ(around_the_boundary(), 0xFF123406);
        // Blocks are 64 KB, so 0x12 at 0xFFFF survives while 0x10000 and 0x10001 return to 0xFF.
        EXPECT_EQ(Erase08BitsFlashBlock(chip, 0x10000), FlashResult::success);
        EXPECT_EQ(around_the_boundary(), 0xFF12FFFF);

        // The failure is not forgotten by the end of its range, and does not outlast it.
        EXPECT_EQ(Program08BitsFlashBlock(chip, 0x2FFFF, sim::Bytes{1, 2}), FlashResult::failed);
        // Block 2 ends at 0x2FFFF, so in the call before only the first byte failed and the second
        // went into block 3.
        EXPECT_EQ(Program08BitsFlashBlock(chip, 0x30001, sim::Bytes{3}), FlashResult::success);
    });
}

TEST(FlashChip, ThatStaysBusyIsGivenUpAfterOneWait) {
    struct BusyChip : sim::BusDevice {
        u32 read(u32, unsigned) override {
            // Each poll costs a simulated second, so a wait ends without real time passing.
            platform::delay_ms(1000);
            return 0;
        }
        void write(u32, unsigned, u32) override {}
    };
    Scenario{}.call([](sim::Machine& machine) {
        constexpr FlashChip kChip{.ControlReg = 0x40000000, .FlashBase = 0x40100000};
        BusyChip busy;
        machine.pc.memory.attach(kChip.FlashBase, 0x100000, busy);
        EXPECT_EQ(Program08BitsFlashBlock(kChip, 0, sim::Bytes(100)), FlashResult::failed);
        // 100 bytes with a wait each would take 30000 seconds; 300 shows that the first failure
        // ended the call.
        EXPECT_EQ(platform::clock_s(), 300u);
        EXPECT_EQ(Erase08BitsFlashBlock(kChip, 0), FlashResult::failed);
    });
}

}  // namespace
