// What the transports put on the bus, and in which order.
#include "config/access/discovery.h"
#include "config/access/dispatcher.h"
#include "config/access/slots.h"
#include "config/access/table.h"
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

// The poll test arms this slot and AccessLog watches the same one; the two must agree or "filed"
// would never appear.
constexpr int kSlot = 5;

// "address<value" is a write and "address" a read, with ":width" unless it is a byte. Repeated reads of
// one register count once, and the A20 gate and its test are left out. "filed" is where the status
// reached its slot.
class AccessLog {
public:
    // Several buses may feed one log, which keeps the order between ports and memory: the mca case
    // mixes both. The probe holds a pointer to this object, so the log has to outlive the
    // accesses.
    void watch(sim::Bus& bus) {
        bus.probe = [this](const sim::BusAccess& access) { add(access); };
    }

    void add(const sim::BusAccess& access) {
        constexpr u32 kKeyboardData = 0x60, kKeyboardCommand = 0x64, kA20Test = sim::kOneMegabyte;
        if (access.address == kKeyboardData || access.address == kKeyboardCommand ||
            access.address == kA20Test)
            return;
        // The slot is looked at only when an access happens, and before that access is added. So
        // "filed" stands in front of the first access made after the status was stored.
        if (waiting_ && config::cmd_slots[kSlot].done) {
            waiting_ = false;
            text += "filed ";
        }
        std::string entry = platform::format("%X", access.address);
        if (access.write) entry += platform::format("<%02X", access.value);
        if (access.width > 1) entry += platform::format(":%u", access.width);
        // Only a read equal to the entry just before it is dropped, which makes a wait loop count
        // once. A repeated write is always kept.
        if (access.write || entry != last_) text += entry + ' ';
        last_ = entry;
    }

    std::string text;

private:
    std::string last_;
    // Taken when the log is created: if the slot is already done by then, "filed" is never added.
    // The poll test therefore arms the slot first.
    bool waiting_ = !config::cmd_slots[kSlot].done;
};

// Once the mailbox is released the controller may reuse it, so the status has to be in its slot
// before the releasing write. In the eisa row that means "filed" comes before 1C8D<02.
TEST(Mailbox, APollFilesTheStatusBeforeItReleasesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"eisa", "1C8F 1C8F<01 1C9D 1C9E 1C9F filed 1C8D<02 "},
        {"pci-io", "8041 8041<01 800D 800E 800F filed 8040<02 "},
        {"pci-memory", "E010202C:4 E010202C<01:4 E0103018:4 filed E0102020<02:4 "},
        {"mca", "7C05 7C05<03 7C07 DF89D DF89E DF89F filed 7C05<43 7C07 7C05<03 7C04<D1 "},
        {"bridge", "E01000E1 E01000DC:4 E01000E1<01 filed E01000E0<02 "},
    };
    for (const auto& [attach, accesses] : cases) {
        SCOPED_TRACE(attach);
        Scenario{controller(attach)}.call([&](sim::Machine& machine) {
            ASSERT_EQ(config::init_all_qel(), 1);
            config::curr_qel = 0;
            config::arm_slot(kSlot, {CMD_FLUSH});
            config::post_qcmd(kSlot);
            // Lets the posted command finish in simulated time, so that a single poll finds its
            // status waiting.
            machine.pc.clock.advance(sim::kSecond);
            // Created after the post, so the accesses that sent the command stay out of the
            // expected text.
            AccessLog log;
            log.watch(machine.pc.ports);
            log.watch(machine.pc.memory);
            config::poll_sts();
            EXPECT_EQ(log.text, accesses);
            EXPECT_EQ(config::cmd_slots[kSlot].status, kSuccess);
        });
    }
}

TEST(Mailbox, TheEisaSearchReadsTheModelWithTheInterruptOff) {
    Scenario{controller("eisa")}.call([](sim::Machine& machine) {
        AccessLog log;
        log.watch(machine.pc.ports);
        ASSERT_EQ(config::init_all_qel(), 1);
        // Only the beginning is compared, as the initialization goes on with further accesses. The
        // two writes of 00 must come before 1C83 is read for the second time.
        const std::string expected = "1C80 1C81 1C82 1C83 1C89<00 1C8E<00 1C83 1C8D ";
        EXPECT_EQ(log.text.substr(0, expected.size()), expected);
        EXPECT_EQ(config::cltr[0].model, 0x70);
    });
}

TEST(Mailbox, ThePciSearchReadsConfigurationSpaceInItsOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"pci-io", "10:2 3C 10:2 12 13 "},
        {"pci-memory", "10:2 3C 10:2 12 13 "},
        {"bridge", "2C:2 2E:2 10:2 3C 10:2 12 13 "},
    };
    for (const auto& [attach, accesses] : cases) {
        SCOPED_TRACE(attach);
        Scenario{controller(attach)}.call([&](sim::Machine& machine) {
            std::string offsets;
            machine.pc.pci.probe = [&](const sim::BusAccess& access) {
                // Only the low byte, the offset within the configuration space, is kept; anything
                // wider than a byte is marked ":2".
                offsets += platform::format("%X%s ", access.address & 0xFF, access.width > 1 ? ":2" : "");
            };
            ASSERT_EQ(config::init_all_qel(), 1);
            EXPECT_EQ(offsets, accesses);
        });
    }
}

}  // namespace
