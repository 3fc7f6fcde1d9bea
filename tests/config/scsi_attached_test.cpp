// The requests that go to the ASPI manager, and what is made of their results.
#include "config/access/discovery.h"
#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/pass_thru.h"
#include "tests/config/stories.h"

using namespace config_tests;
using config::qcmd;
using sim::Bytes;

namespace {

// Offsets in a request block.
constexpr std::size_t kFunction = 0, kStatus = 1, kFlags = 3, kTarget = 8, kLun = 9, kDeviceType = 10,
                      kAdapterStatus = 24, kTargetStatus = 25, kCdb = 64, kSenseKey = kCdb + 10 + 2;
// Only an I/O request carries a CDB, so the hooks below check the function before they look at
// one.
constexpr u8 kGetDeviceType = 1, kExecuteIo = 2;

TEST(ScsiAttached, IsToldByItsProductText) {
    // Six targets, each left out or kept for a reason of its own. Target 3 shows that the default
    // text is accepted, and target 7 is skipped although it has the same text.
    Scenario scenario{controller("scsi", "slot = 0\nproduct = 'QEL470SX'") +
                      controller("scsi", "slot = 1\nproduct = 'TORNELL 2000'") +
                      controller("scsi", "slot = 2\nproduct = 'OEM'") + controller("scsi", "slot = 3") +
                      controller("scsi", "slot = 4") + controller("scsi", "slot = 7")};
    scenario.before_start = [](sim::Machine& machine) {
        machine.aspi.on_finish = [](std::span<u8> block) {
            // The hook sees a block once it is finished and may change it before the program reads
            // the result. Target 4 then claims to be another kind of device, and the check makes
            // sure that nothing but its type is ever asked.
            if (block[kTarget] != 4) return;
            EXPECT_EQ(block[kFunction], kGetDeviceType);
            block[kDeviceType] = 5;  // a CD-ROM drive
        };
    };
    const auto listed = [](const User& user) {
        std::string targets;
        for (char target = '0'; target <= '7'; ++target)
            if (user.shows(std::string{"at TID   "} + target)) targets += target;
        return targets;
    };
    scenario.run(config::main, [&](User& user) { EXPECT_EQ(listed(user), "13"); });
    // The text given with -i is accepted in addition: target 2 joins, while 1 and 3 stay.
    scenario.run(config::main, {"-i", "OEM"}, [&](User& user) { EXPECT_EQ(listed(user), "123"); });
}

TEST(ScsiAttached, EveryLogicalUnitIsClearedBeforeTheEnquiryAndAfterASaveOrARestore) {
    std::string seen;  // a dot for a TEST UNIT READY that is in its turn
    Scenario scenario{controller("scsi", "slot = 3") + disks(3)};
    scenario.before_start = [&](sim::Machine& machine) {
        // The counter lives in the hook and runs on from one burst to the next; modulo 32 it
        // starts again at unit 0 after each full one.
        machine.aspi.on_finish = [&, next_lun = 0](std::span<u8> block) mutable {
            if (block[kFunction] != kExecuteIo) return;
            // The unit is compared last, so the counter moves only for a TEST UNIT READY to target
            // 3. One that is out of turn leaves no dot and breaks the burst.
            const bool in_turn = block[kCdb] == 0 && block[kTarget] == 3 && block[kLun] == next_lun++ % 32;
            // The third CDB byte holds the controller's opcode in the vendor CDBs.
            seen += in_turn ? "." : platform::format("<%02X>", block[kCdb + 2]);
        };
    };
    scenario.run(config::main, [&](User& user) {
        const std::string burst(32, '.');
        EXPECT_TRUE(seen.starts_with("<00>" + burst + "<05>")) << seen;
        configure_automatically(user);
        // The burst must come between the command that stores the configuration and the next one,
        // so both neighbours are part of the pattern.
        EXPECT_PRED_FORMAT2(testing::IsSubstring, "<06><49>" + burst + "<07>", seen);

        user.press(' ');
        user.choose("Tools");
        back_up(user, "file");
        user.press(' ');
        restore(user, "file");
        acknowledge(user, "Configuration restored successfully.");
        EXPECT_TRUE(seen.ends_with("<49><06><3C><07>" + burst)) << seen;
    });
}

TEST(ScsiAttached, PacksCommandsIntoVendorCdbs) {
    Scenario{controller("scsi") + disk("1:2")}.call([](sim::Machine& machine) {
        // Finding the controllers fills the table that qcmd and position_of work from, and
        // curr_qel then selects the entry; neither works before this.
        ASSERT_EQ(config::init_all_qel(), 1);
        config::curr_qel = 0;
        Bytes sent;  // flags, logical unit, CDB
        machine.aspi.on_finish = [&](std::span<u8> block) {
            sent = {block[kFlags], block[kLun]};
            for (const u8 byte : block.subspan(kCdb, 10)) sent.push_back(byte);
        };
        auto& faults = machine.controllers[0].description.faults;
        // The length is chosen so that its two bytes differ: 0x328 must appear in the CDB as 0x03,
        // 0x28, high byte first.
        const platform::DosBuffer buffer{0x328};

        // With neither opcode nor count given, the fault meets any command. The status has a bit
        // in its high byte, so a result cut to eight bits would be noticed.
        faults = {{std::nullopt, std::nullopt, 0x0104}};
        EXPECT_EQ(qcmd(CMD_READBBT, {1, 2, 3, 4}, buffer.bytes()), 0x0104);
        // Data comes in, so the flags are 0x08 and the length is filled in. Of the four parameters
        // this command passes on only the first.
        EXPECT_EQ(sent, (Bytes{0x08, 0, 0x20, 0, 0x0B, 1, 0, 0, 0, 0x03, 0x28, 0}));
        EXPECT_EQ(qcmd(CMD_STARTDEV, {1, 2, 3, 4}), 0x0104);
        EXPECT_EQ(sent, (Bytes{0x18, 0, 0x20, 0, 0x10, 1, 2, 3, 0, 0, 0, 0}));
        EXPECT_EQ(qcmd(CMD_INITSYSDRV, {1, 2, 3, 7}), 0x0104);
        // The drive number travels twice: as the logical unit, and in the top three bits of the
        // second CDB byte, where 7 << 5 gives 0xE0.
        EXPECT_EQ(sent, (Bytes{0x18, 7, 0x20, 0xE0, 0x28, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(qcmd(CMD_WRITELABEL, {}, buffer.bytes()), kSuccess);

        const int position = config::position_of(1, 2);
        EXPECT_FALSE(config::pass_thru(position, kDataIn, Bytes{0x12, 1, 2, 3, 4, 5}, buffer.bytes()));
        // Channel 1 and target 2 are packed into one byte, 0x12, which here happens to equal the
        // opcode before it. Bytes 2 and 3 of the device's CDB follow, and the last two of a
        // six-byte CDB move to the end.
        EXPECT_EQ(sent, (Bytes{0x08, 0, 0x21, 1, 0x12, 0x12, 2, 3, 0, 0, 4, 5}));
        EXPECT_FALSE(
            config::pass_thru(position, kDataOut, Bytes{0x2A, 1, 2, 3, 0, 0, 0, 7, 8, 9}, buffer.bytes()));
        // In a ten-byte CDB the last three bytes keep their places. Byte 1 is dropped.
        EXPECT_EQ(sent, (Bytes{0x10, 0, 0x21, 1, 0x2A, 0x12, 2, 3, 0, 7, 8, 9}));

        // What does not fit would reach another drive, or another block.
        faults.clear();
        // Emptied so that a request would show. With the fault gone as well, a failure can only be
        // the program's own refusal.
        sent.clear();
        // Drive 8 needs a fourth bit: 8 << 5 is 0x100, which leaves 0 in a byte and would address
        // drive 0.
        EXPECT_NE(qcmd(CMD_INITSYSDRV, {.p4 = 8}), kSuccess);
        EXPECT_FALSE(
            config::pass_thru(position, kDataOut, Bytes{0x2A, 0, 0, 0, 0, 9, 0, 0, 1, 0}, buffer.bytes()));
        EXPECT_EQ(sent, Bytes{});
    });
}

TEST(ScsiAttached, ARequestThatWentWrongOnItsWayIsFatal) {
    const struct {
        u8 command;  // the controller's or a device's
        // Offsets in the block and the values put there. The sense data lies right behind the
        // ten-byte CDB, so its key is at 64 + 10 + 2 = 76.
        std::map<std::size_t, u8> changes;
    } cases[] = {
        {CMD_READCONFIG, {{kStatus, 2}}},
        {CMD_READCONFIG, {{kStatus, 0}}},
        {CMD_READCONFIG, {{kStatus, 4}, {kTargetStatus, 2}, {kSenseKey, 6}}},
        {CMD_READCONFIG, {{kStatus, 4}, {kTargetStatus, 8}}},
        {CMD_WRITECONFIG, {{kStatus, 4}, {kAdapterStatus, 0x11}}},
        {CMD_WRITELABEL, {{kStatus, 0x80}}},
        {0x25, {{kStatus, 4}, {kAdapterStatus, 0x13}}},
    };
    for (const auto& c : cases) {
        Scenario scenario{controller("scsi") + disks(3)};
        scenario.before_start = [&](sim::Machine& machine) {
            machine.aspi.on_finish = [&](std::span<u8> block) {
                // Both vendor CDBs, 0x20 for the controller and 0x21 for a device, have the opcode
                // in the third byte, so one comparison serves both.
                if (block[kFunction] != kExecuteIo || block[kCdb + 2] != c.command) return;
                for (const auto& [offset, value] : c.changes) block[offset] = value;
            };
        };
        scenario.run(config::main, [](User& user) {
            // Some cases stop the program while it loads; others need a configuration to be saved
            // before their command is sent.
            if (!user.halted()) {
                configure_automatically(user);
            }
            user.see("Adapter not responding to commands.");
            EXPECT_TRUE(user.halted());
        });
    }
}

TEST(ScsiAttached, CannotCarryTheNewerGenerationsCommands) {
    Scenario{controller("scsi", "generation = 'newer'")}.run(config::main, [](User& user) {
        user.see("Invalid OPCODE !! in QCMD routine.");
        EXPECT_TRUE(user.halted());
    });
}

}  // namespace
