/*
 * Issues one flush through each kind of attachment and compares every port and memory access with
 * an exact list, then does the same with a controller that does not answer and checks the time
 * limit and the clean-up. Each scenario runs discovery first, because `xqcmd` needs an entry
 * selected by `curr_qel`.
 */
#include "qellib/470lib/issue.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "qellib/470lib/discovery.h"
#include "qellib/470lib/table.h"
#include "tests/harness/scenario.h"

using namespace harness;
using namespace qellib;

namespace {

// The fault is tied to the flush opcode, so the commands of discovery are not hit by it.
// `flush_status` goes in as TOML text: a number as it is, a word with its own quotes.
std::string machine_with(const std::string& attach, const std::string& flush_status) {
    return "controller = [{ attach = '" + attach + "', fault = [{ opcode = 0x0A, status = " + flush_status +
           " }] }]";
}

// The 13 bytes all differ, so a swapped or missing one shows. The 32-bit field is laid out low
// byte first, as 08 09 0A 0B.
constexpr MBXCMD kFlush{0x0A, 0x31, 2, 3, 4, 5, 6, 7, 0x0B0A0908, 0x0C};

// The first `count` bytes of kFlush, written one by one.
std::string mailbox(u32 address, u32 count) {
    // `mailbox(0x8000, 2)` gives "8000<0A 8001<31 ".
    std::string accesses;
    for (u32 i = 0; i < count; ++i)
        accesses += platform::format("%X<%02X ", address + i, bytes_of(kFlush)[i]);
    return accesses;
}

// "address<value" is a write and "address" a read, with ":width" unless it is a byte. Repeated reads of
// one register count once, and the A20 test is left out.
std::string accesses_of_a_flush(sim::Pc& pc) {
    std::string accesses, last;
    // One function serves both probes, so port and memory accesses fall into a single sequence.
    pc.ports.probe = pc.memory.probe = [&](const sim::BusAccess& access) {
        if (access.address == sim::kOneMegabyte) return;
        std::string text = platform::format("%X", access.address);
        if (access.write) text += platform::format("<%02X", access.value);
        if (access.width > 1) text += platform::format(":%u", access.width);
        // Only a read that equals the access just before it is dropped. A register polled ten
        // times gives one entry, but a read after a write to the same register is listed again.
        if (access.write || text != last) accesses += text + ' ';
        last = text;
        if (current().type == BusType::eisa) {
            EXPECT_TRUE(pc.processor.interrupts_masked);
        }
    };
    curr_qel = 0;
    // The two bytes of the status differ, so an exchange or loss of either would show.
    EXPECT_EQ(xqcmd(kFlush), 0x1234);
    return accesses;
}

TEST(CommandIssue, EachHandshakeMakesItsAccessesAndNoOthers) {
    // `pci-memory` writes the mailbox as 32-bit values, so 0A 31 02 03 appears as 302310A:4,
    // without the leading zero. `mca` sends 12 bytes and not 13.
    const std::pair<const char*, std::string> cases[] = {
        {"eisa", mailbox(0x1C90, 13) + "1C8D<01 1C8F 1C8F<02 1C8F 1C8F<01 1C9D 1C9E 1C9F 1C8D<02 "},
        {"pci-io", "8043<00 " + mailbox(0x8000, 13) +
                       "8040<01 8041 8041<02 8041 8041<01 800D 800E 800F 8040<02 8043<01 "},
        {"pci-memory",
         "E0102034<FF E0103000<302310A:4 E0103004<7060504:4 E0103008<B0A0908:4 E0102020<01 "
         "E010202C E010202C<01 E0103018:4 E0102020<02 E0102034<FB "},
        {"mca", "7C05 7C05<02 " + mailbox(0xDF890, 12) +
                    "7C04<D0 7C05 7C05<02 7C07 DF89D DF89E DF89F 7C05<42 7C07 7C05<02 7C04<D1 7C05 7C05<03 "},
        {"bridge", "8034<04 8060 " + mailbox(0x8050, 13) + "8060<01 8061 8061<01 805E:2 8060<02 8034<00 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Scenario{machine_with(c.first, "0x1234")}.call([&](sim::Machine& machine) {
            // The probes are set after this, so the list starts with the flush and not with the
            // scan.
            ASSERT_EQ(init_all_qel(), 1);
            EXPECT_EQ(accesses_of_a_flush(machine.pc), c.second);
        });
    }
}

TEST(CommandIssue, ASilentControllerIsGivenUpAfterFiveMinutes) {
    for (const char* attach : {"eisa", "pci-io", "pci-memory", "mca", "bridge"}) {
        SCOPED_TRACE(attach);
        Scenario{machine_with(attach, "'silent'")}.call([](sim::Machine& machine) {
            init_all_qel();
            curr_qel = 0;
            EXPECT_EQ(xqcmd(kFlush), kNoAnswer);
            // The clock counts from the start of the machine, so discovery and the wait together
            // come to 300 seconds.
            EXPECT_EQ(platform::clock_s(), 300u);
            // Giving up must undo what issuing the command switched off, for the board and for the
            // processor.
            EXPECT_TRUE(machine.boards[0]->interrupt_enabled);
            EXPECT_FALSE(machine.pc.processor.interrupts_masked);
        });
    }
}

}  // namespace
