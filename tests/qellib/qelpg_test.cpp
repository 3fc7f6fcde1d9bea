/*
 * Copies blocks to and from memory above one megabyte, in real and in virtual 8086 mode, with the
 * current routine and the one in `earlier`. It checks the data, the widths of the writes and that
 * the processor is left as it was found, then lets the BIOS block move fail with and without a key
 * to answer the message.
 */
#include "qellib/qelpg.h"

#include "platform/memory.h"
#include "tests/harness/scenario.h"

using namespace harness;

namespace {

// With the A20 line off this address wraps to 0x10, so a copy that forgets the line lands in the
// interrupt vectors.
constexpr u32 kHighMemory = 0x100010;

TEST(HighMemory, CopiesByWidthsAndLeavesTheProcessorInOrder) {
    // The two routines differ in real mode: `earlier` leaves A20 on and flushes the cache far more
    // often. In virtual 8086 mode they are expected to behave alike.
    const struct {
        const char* pc;
        void (*move)(u32, u32, u32);
        bool a20_afterwards, flushes_at_every_access;
        unsigned last_width;
    } cases[] = {
        {"pc.a20 = true", qelpg::MoveMemory2HighMemArea, true, false, 1},
        {"pc.a20 = false", qelpg::MoveMemory2HighMemArea, false, false, 1},
        {"pc.a20 = false", qelpg::earlier::MoveMemory2HighMemArea, true, true, 1},
        {"pc = { mode = 'v86', a20 = false }", qelpg::MoveMemory2HighMemArea, false, false, 2},
        {"pc = { mode = 'v86', a20 = false }", qelpg::earlier::MoveMemory2HighMemArea, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pc);
        Scenario{c.pc}.call([&](sim::Machine& machine) {
            sim::Pc& pc = machine.pc;
            const u32 cr0 = pc.processor.cr0, first_vector = pc.read(0, 4);
            // Equal values at 0 and at one megabyte could mean wrapped addresses or mere chance,
            // so comparing them once settles nothing.
            pc.write(sim::kOneMegabyte, 4, first_vector);  // so that the A20 test has to look twice
            std::vector<unsigned> widths;
            pc.memory.probe = [&](const sim::BusAccess& access) {
                if (access.write) widths.push_back(access.width);
            };

            platform::Resident<std::array<u8, 8>> out, back;
            *out = {1, 2, 3, 4, 5, 6, 7, 8};
            c.move(out.address(), kHighMemory, 7);
            // Taken after the first move. Seven bytes go in three steps of one read and one write
            // each, which makes six accesses.
            EXPECT_EQ(pc.processor.cache_flushes >= 6, c.flushes_at_every_access);
            // One byte from an odd address; the zeros after the 4 in `back` show that nothing more
            // was stored.
            c.move(kHighMemory + 3, back.address(), 1);
            c.move(kHighMemory + 4, back.address() + 4, 4);

            // 7 = 4 + 2 + 1, but in virtual 8086 mode the last step is a word.
            EXPECT_EQ(widths, (std::vector<unsigned>{4, 2, c.last_width}));
            // The eighth byte is 0 and not 8: even where the last write is a word, the source's
            // eighth byte must not come across.
            EXPECT_EQ(*back, (std::array<u8, 8>{4, 0, 0, 0, 5, 6, 7, 0}));
            EXPECT_EQ(pc.keyboard_controller.a20(), c.a20_afterwards);
            EXPECT_EQ(pc.processor.cr0, cr0);
            EXPECT_EQ(pc.processor.gdt.base, 0u);
            // Whatever the A20 test does to tell the two addresses apart, the vector at 0 must
            // have its value back.
            EXPECT_EQ(pc.read(0, 4), first_vector);
            EXPECT_FALSE(pc.processor.interrupts_masked);
        });
    }
}

TEST(HighMemory, AFailedBlockMoveIsReportedAndTheCopyGoesOn) {
    const auto copy = [](const platform::Arguments&) {
        qelpg::MoveMemory2HighMemArea(kHighMemory, kHighMemory + 4, 4);
        return 0;
    };
    // The routine returns nothing, so the message is the only sign of the failure and the program
    // still ends with 0.
    Scenario{"pc = { mode = 'v86', block_move_fails = true }"}.run(copy, [](User& user) {
        EXPECT_TRUE(user.printed(
            "QEL470: system BIOS Fatal Error - INT 15H function 87H (Copy extended memory) failed."));
        user.press('q', 2);
        EXPECT_EQ(user.exit_status(), 0);
        EXPECT_FALSE(user.printed("failed.q"));  // the BIOS's key wait does not echo
    });
}

TEST(HighMemory, AFailedBlockMoveWithNoKeyToComeIsAFailure) {
    const auto copy = [](const platform::Arguments&) {
        qelpg::MoveMemory2HighMemArea(kHighMemory, kHighMemory + 4, 4);
        return 0;
    };
    Scenario{"pc = { mode = 'v86', block_move_fails = true }"}.run(copy, [](User& user) {
        // The message waits for a key; with the input ended, that wait has to end the run and not
        // hang.
        user.end_input();
        EXPECT_EQ(user.exit_status(), 70);
        EXPECT_TRUE(user.halted());
        // The whole output is compared, so nothing may be printed after the message.
        EXPECT_EQ(
            user.output(),
            "\r\n\aQEL470: system BIOS Fatal Error - INT 15H function 87H (Copy extended memory) failed.");
    });
}

}  // namespace
