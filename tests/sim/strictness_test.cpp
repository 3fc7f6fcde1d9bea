// The simulator is only worth running on if it catches what real hardware would punish.
#include <algorithm>

#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/processor.h"
#include "protocol/command.h"
#include "protocol/enquiry.h"
#include "protocol/registers.h"
#include "tests/harness/scenario.h"

using namespace harness;
using namespace platform;

namespace {

constexpr u16 kSlot = eisa::slot_base(1);
constexpr const char* kEisaMachine = R"(controller = [{ attach = "eisa" }])";

void write_mailbox(const MBXCMD& command) {
    // The port advances with each byte, so the command lands in consecutive ports from kMailbox
    // up.
    u16 port = kSlot + eisa::kMailbox;
    for (const u8 byte : bytes_of(command)) out8(port++, byte);
}

// Does not wait for the mailbox to be free: whoever posts several commands must poll kMailboxBusy
// before each.
void post(const MBXCMD& command) {
    write_mailbox(command);
    out8(kSlot + eisa::kInbound, doorbell::kCommandPosted);
}

// Only waits. The status stays unacknowledged, so the caller still has to acknowledge it, read
// what it needs and then write kStatusTaken, in that order.
void wait_for_status() {
    while (!(in8(kSlot + eisa::kOutbound) & doorbell::kStatusReady)) continue;
}

TEST(Strictness, StopsAProgramThatBreaksARule) {
    const struct {
        const char* complaint;
        void (*misdeed)();
        const char* pc = "";
    } cases[] = {
        {"mailbox written while busy", [] { post({CMD_FLUSH}), write_mailbox({CMD_FLUSH}); }},
        {"posted before it was written", [] { out8(kSlot + eisa::kInbound, doorbell::kCommandPosted); }},
        {"acknowledged while none is ready", [] { out8(kSlot + eisa::kOutbound, doorbell::kStatusReady); }},
        {"taken before it was acknowledged",
         [] {
             // The status is ready, but kStatusTaken is written without the acknowledgement to
             // kOutbound that must come before it.
             post({CMD_FLUSH});
             wait_for_status();
             out8(kSlot + eisa::kInbound, doorbell::kStatusTaken);
         }},
        {"outside a live buffer",
         [] {
             // The record is freed while the command is outstanding, so the address that the
             // controller holds no longer belongs to a live buffer when the reply is due.
             auto reply = allocate_record<ENQUIRE>();
             post({.Opcode = CMD_ENQUIRY, .SystemAddr = get_phy_addr(reply.get())});
             reply.reset();
             wait_for_status();
         }},
        {"outside a live buffer",
         [] {
             // One byte less than the reply needs: the address is good, but the end of the reply
             // falls outside.
             const DosBuffer too_short{sizeof(ENQUIRE) - 1};
             post({.Opcode = CMD_ENQUIRY, .SystemAddr = get_phy_addr(too_short.data())});
             wait_for_status();
         }},
        {"without the flat segment", [] { read_fs(0x100000, 1); }},
        {"privileged instruction", [] { write_back_caches(); }, "pc.mode = 'v86'\n"},
    };
    for (const auto& [complaint, misdeed, pc] : cases) {
        // Each case gets a machine of its own, since the misdeed ends the program. One that went
        // unnoticed would exit with 0, not 70.
        Scenario{std::string{pc} + kEisaMachine}.run([&](const Arguments&) { return misdeed(), 0; },
                                                     [&](User& user) {
                                                         EXPECT_EQ(user.exit_status(), 70);
                                                         EXPECT_PRED_FORMAT2(testing::IsSubstring, complaint,
                                                                             user.complaint());
                                                     });
    }
}

TEST(Queue, TakesFortyTwoCommandsAndAnswersEachOnceOutOfOrder) {
    Scenario{kEisaMachine}.call([](sim::Machine&) {
        constexpr u8 kCommands = 42;
        for (u8 id = 0; id < kCommands; ++id) {
            while (in8(kSlot + eisa::kInbound) & doorbell::kMailboxBusy) continue;
            // Ids follow the order of posting, 0 to 41, so a sorted list of answers would mean
            // that nothing was reordered.
            post({CMD_STARTDEV, id});
        }
        std::vector<u8> answered;
        while (answered.size() < kCommands) {
            wait_for_status();
            out8(kSlot + eisa::kOutbound, doorbell::kStatusReady);
            answered.push_back(in8(kSlot + eisa::kStatusId));
            out8(kSlot + eisa::kInbound, doorbell::kStatusTaken);
        }
        EXPECT_FALSE(std::ranges::is_sorted(answered));
        // The loop stops at 42 answers, so 42 distinct ids among them leave no room for a
        // duplicate or a missing one.
        EXPECT_EQ(std::set(answered.begin(), answered.end()).size(), kCommands);
    });
}

TEST(Clock, RunsOnWhileAProgramPollsASilentController) {
    Scenario{R"(controller = [{ attach = "eisa", fault = [{ status = "silent" }] }])"}.call(
        [](sim::Machine&) {
            post({CMD_FLUSH});
            for (int polls = 0; polls < 100; ++polls)
                ASSERT_FALSE(in8(kSlot + eisa::kOutbound) & doorbell::kStatusReady);
            // Polling alone must carry the clock past a minute, or a program's timeout would not
            // expire while it waits; the upper bound keeps the clock from racing ahead.
            EXPECT_GT(clock_s(), 60u);
            EXPECT_LE(clock_s(), 100u);
        });
}

}  // namespace
