// The packets on COM1, and what a bad line or a bad controller can do with them.
#include <random>

#include "config/access/discovery.h"
#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/options/options.h"
#include "platform/clock.h"
#include "protocol/parameters.h"
#include "tests/config/stories.h"

using namespace config_tests;
using sim::Bytes;
using sim::get_le;
using sim::put_le;

namespace {

// Offsets in a packet.
constexpr std::size_t kLength = 4, kChecksum = 6, kKind = 8, kOwnLength = 10, kAddress = 14, kDataBytes = 18,
                      kRequestedBytes = 22, kOpcode = 14;
// Kinds of packet. What follows the common part depends on the kind, which is why kAddress and
// kOpcode are the same offset.
constexpr u8 kDataRequest = 4, kData = 8, kCompletion = 16;

// Makes the 16-bit little-endian words of the packet add up to zero. The field must be cleared
// first, or the old checksum would count too. A header of type 1 and nothing else sums to 1 and
// gets 0xFFFF. An odd last byte counts as a low byte.
void seal(Bytes& packet) {
    put_le(packet, kChecksum, 2, 0);
    u32 sum = 0;
    for (std::size_t i = 0; i < packet.size(); ++i) sum += packet[i] << i % 2 * 8;
    put_le(packet, kChecksum, 2, -sum);
}

// Changes a field as a controller would that means it.
auto add_to(std::size_t offset, unsigned width, int amount) {
    return [=](Bytes& packet) {
        // The checksum is made good again afterwards, so the packet gets past that test and the
        // changed field itself has to be caught.
        put_le(packet, offset, width, get_le(packet, offset, width) + amount);
        seal(packet);
    };
}

void with_controller_found(const std::function<void(sim::Machine&)>& code) {
    Scenario{controller("serial")}.call([&](sim::Machine& machine) {
        config::options.scan_serial = true;
        // A failed assertion leaves only this lambda; the test's own code is then skipped, since
        // there is no controller to talk to.
        ASSERT_EQ(config::init_all_qel(), 1);
        config::curr_qel = 0;
        code(machine);
    });
}

// Both directions work, and the two ends are in step.
void expect_round_trip(u8 mark) {
    // Starts out as zero, so the mark should be neither 0 nor the one used before; otherwise an
    // old value could pass for a new one.
    CTRL_PARAMS read{};
    EXPECT_EQ(config::write_record(CMD_WRITEPARAMS, CTRL_PARAMS{.iop_value = mark}), kSuccess);
    EXPECT_EQ(config::read_record(CMD_READPARAMS, read), kSuccess);
    EXPECT_EQ(read, CTRL_PARAMS{.iop_value = mark});
}

TEST(SerialAttached, AnEmptyPortIsSetUpAskedOnceAndGivenUpAfterFiveSeconds) {
    Bytes setup, sent;
    Scenario scenario{"[pc]"};
    scenario.before_start = [&](sim::Machine& machine) {
        machine.pc.com1.on_byte = [&](u8 byte) { sent.push_back(byte); };
        machine.pc.ports.probe = [&](const sim::BusAccess& access) {
            // Dividing by 8 matches the eight ports from 0x3F8 to 0x3FF. Recording ends at ten
            // bytes, which is five writes, so the bytes of the packet itself are left out.
            if (!access.write || access.address / 8 != 0x3F8 / 8 || setup.size() == 10) return;
            setup.push_back(low_byte(access.address));
            setup.push_back(low_byte(access.value));
        };
    };
    scenario.run(config::main, {"-s"}, [&](User& user) {
        EXPECT_TRUE(user.printed("QEL470 not found."));
        EXPECT_NEAR(platform::clock_s(), 6, 1);
        // Pairs of port and value, where the order counts. The top bit of 0x3FB turns 0x3F8 into
        // the divisor register: 0x9F sets it, 6 goes in, and 0x1F clears it again. Without that 6
        // would be sent as data.
        EXPECT_EQ(setup, (Bytes{0xF9, 0, 0xFB, 0x9F, 0xF8, 6, 0xFB, 0x1F, 0xFC, 0x0C}));

        Bytes expected{1, 0, 0, 0, 22, 0, 0, 0, 1, 0, 16, 0, 1, 0, CMD_ENQUIRY, 1};
        expected.resize(30);
        // An equal size also proves that the question was sent once, and it makes the read at
        // offset 22 possible.
        ASSERT_EQ(sent.size(), expected.size());
        put_le(expected, 22, 4, get_le(sent, 22, 4));  // wherever the buffer lies
        // Comes last, since the checksum covers the address just copied in.
        seal(expected);
        EXPECT_EQ(sent, expected);
    });
}

TEST(SerialAttached, ABadPacketFailsItsCommandAndNoOther) {
    const struct {
        const char* what;
        u8 kind;
        // Applied to each packet of the given kind for as long as the noise is on.
        std::function<void(Bytes&)> change;
    } cases[] = {
        {"checksum", kData, [](Bytes& packet) { packet.back() ^= 1; }},
        {"cut short", kCompletion, [](Bytes& packet) { packet.pop_back(); }},
        {"lost", kCompletion, [](Bytes& packet) { packet.clear(); }},
        {"unknown kind", kData, add_to(kKind, 1, 1)},
        {"payload without its type", kData, add_to(0, 1, 1)},
        {"lengths that disagree", kCompletion, add_to(kOwnLength, 2, 1)},
        {"more bytes than it holds", kData, add_to(kDataBytes, 2, 1)},
        {"fewer bytes than it holds", kData, add_to(kDataBytes, 2, -1)},
        {"store before the buffer", kData, add_to(kAddress, 4, -1)},
        {"store behind the buffer", kData, add_to(kAddress, 4, 1)},
        {"read behind the buffer", kDataRequest, add_to(kRequestedBytes, 2, 1)},
        {"read that wraps round", kDataRequest,
         [](Bytes& packet) { put_le(packet, kAddress, 4, ~0u), seal(packet); }},
        {"another command's completion", kCompletion, add_to(kOpcode, 1, 1)},
    };
    with_controller_found([&](sim::Machine& machine) {
        u8 mark = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            machine.pc.com1.noise = [&](Bytes& packet) {
                if (packet[kKind] == c.kind) c.change(packet);
            };
            const u32 start_s = platform::clock_s();
            CTRL_PARAMS params{};
            // A controller asks for data only when something is written to it, so that kind needs
            // a write; the others are met by a read.
            EXPECT_NE(config::read_record(c.kind == kDataRequest ? CMD_WRITEPARAMS : CMD_READPARAMS, params),
                      kSuccess);
            // A packet that is lost can cost the full wait for an answer, about 62 seconds, but
            // not a second one.
            EXPECT_LE(platform::clock_s() - start_s, 63u);
            machine.pc.com1.noise = nullptr;
            // A new mark each time: the success of this command must not come from what the failed
            // one left on the line.
            expect_round_trip(++mark);
        }
    });
}

TEST(SerialAttached, SkipsHeaderOnlyPacketsAndSurvivesSilence) {
    with_controller_found([](sim::Machine& machine) {
        machine.pc.com1.noise = [](Bytes& packet) {
            for (const u8 type : {0x10, 0x01}) {
                // Eight bytes with a length of zero: nothing follows the header. They go in front
                // of the real packet, which must still be found behind them.
                Bytes header{type, 0, 0, 0, 0, 0, 0, 0};
                seal(header);
                packet.insert(packet.begin(), header.begin(), header.end());
            }
        };
        expect_round_trip(1);

        machine.pc.com1.transmitter_stuck = true;
        // The byte can never be sent, so the command has to give up by itself.
        EXPECT_NE(config::qcmd(CMD_FLUSH), kSuccess);
    });
    with_controller_found([](sim::Machine& machine) {
        // A fault without a status means that no answer comes. This needs a new machine, as the
        // transmitter of the first one is stuck.
        machine.controllers[0].description.faults = {{CMD_FLUSH}};
        const u32 start_s = platform::clock_s();
        EXPECT_NE(config::qcmd(CMD_FLUSH), kSuccess);
        EXPECT_NEAR(platform::clock_s() - start_s, 62, 1);
        expect_round_trip(2);
    });
}

// Drops a byte, adds one, cuts off the rest or flips a bit, and leaves the checksum as it was. The
// packet must not be empty, because its size is a divisor.
void garble(Bytes& packet, std::minstd_rand& random) {
    const auto somewhere = packet.begin() + random() % packet.size();
    switch (random() % 4) {
        case 0: packet.erase(somewhere); break;
        case 1: packet.insert(somewhere, low_byte(random())); break;
        case 2: packet.erase(somewhere, packet.end()); break;
        default: *somewhere ^= 1 << random() % 8;
    }
}

TEST(SerialAttached, NoNoiseDuringASaveGetsAWrongConfigurationStoredOrAFailureCalledSuccess) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Scenario{controller("serial", "channels = 1\ntargets = 3") + disks(3)}.run(
            config::main, {"-s"}, [&](User& user) {
                // Seeded by the loop, so a failing seed can be run again with the same noise.
                std::minstd_rand random{seed * 7919};
                user.machine().pc.com1.noise = [&](Bytes& packet) {
                    if (random() % 16 == 0) garble(packet, random);
                };
                configure_automatically(user);

                const sim::Configuration held = user.controller().stored_configuration();
                // Nothing stored is a permitted outcome, but then the user must have been told.
                if (held.drive_count() == 0) return user.see("Error occured in writing the configuration");
                EXPECT_EQ(held.drive(0),
                          (sim::SystemDrive{5, true, false, {{{{0, 0}, {0, 1}, {0, 2}}, 0, 16 * kMb}}}));
                // With the right configuration stored, an error may still be shown: the noise can
                // hit the answer after the controller has done its work.
                EXPECT_TRUE(user.shows("successfully done.") || user.shows("Error"));
            });
    }
}

// With a good checksum anything can be said. The simulated PC stops at a stray access.
TEST(SerialAttached, NoPacketReachesBeyondItsCommandsBuffer) {
    with_controller_found([](sim::Machine& machine) {
        // Room on both sides of the buffer, wider than the longest made-up packet of 8 + 99 bytes.
        constexpr std::size_t kMargin = 300;
        const platform::DosBuffer memory{kMargin + sizeof(CTRL_PARAMS) + kMargin};
        const auto buffer = memory.bytes().subspan(kMargin, sizeof(CTRL_PARAMS));
        for (unsigned seed = 1; seed <= 500; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            std::minstd_rand random{seed * 7919};
            machine.pc.com1.noise = [&](Bytes& packet) {
                if (random() % 4 == 0) {
                    packet.resize(kKind + random() % 100);
                    put_le(packet, kLength, 2, packet.size() - kKind);
                }
                // The limit of 24 aims at the header and the fields behind it, and keeps the index
                // inside a packet that was made shorter.
                packet[random() % std::min<std::size_t>(packet.size(), 24)] = low_byte(random());
                seal(packet);
            };
            // The order matters: the whole block gets the pattern first, then the buffer is
            // cleared, which leaves 0xEE in the margins alone.
            std::ranges::fill(memory.bytes(), 0xEE);
            std::ranges::fill(buffer, 0);
            // Odd seeds read and even ones write. The result is ignored, as a changed packet may
            // still be a valid one.
            std::ignore = config::qcmd(seed % 2 ? CMD_READPARAMS : CMD_WRITEPARAMS, {}, buffer);
            // Cleared again, so that an 0xEE received into the buffer is not counted: exactly the
            // 600 bytes of the margins must remain.
            std::ranges::fill(buffer, 0);
            ASSERT_EQ(std::ranges::count(memory.bytes(), 0xEE), 2 * kMargin);
            // The other direction: an 0xEE among the controller's parameters would mean that a
            // margin had been sent to it.
            ASSERT_EQ(std::ranges::count(machine.controllers[0].parameters, 0xEE), 0);
        }
        machine.pc.com1.noise = nullptr;
        expect_round_trip(1);
    });
}

}  // namespace
