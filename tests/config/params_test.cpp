// The parameter block: what the load does to it, and Advanced Functions.
#include "config/model/params.h"
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

using Changes = std::map<int, int>;  // offset to value

// Both blocks must have the same length, since the loop runs over the first and indexes the second
// with it. The map holds the new values, and comparing it whole also catches a change at an offset
// that nobody expected.
Changes differences(const sim::Bytes& before, const sim::Bytes& after) {
    Changes changes;
    for (int offset = 0; offset < std::ssize(before); ++offset)
        if (before[offset] != after[offset]) changes[offset] = after[offset];
    return changes;
}

// The value at the end of the item under the cursor.
std::string value_shown(const User& user) {
    // The label takes the first 30 columns and the value follows after padding. A line that is too
    // short or has no value makes substr throw, so the test fails instead of comparing an empty
    // text.
    const std::string value = user.text_in(platform::Look::cursor).substr(30);
    return value.substr(value.find_first_not_of(' '));
}

std::string values_picked(User& user, std::string_view item, int picks) {
    std::string values;
    for (int i = 0; i < picks; ++i) {
        user.choose(item);
        // The warning waits for a key, so it is dismissed before the value is read. A "!" behind a
        // value records that it appeared.
        const bool warned = user.shows("Warning!! Changing Stripe size");
        if (warned) user.press(' ');
        values += value_shown(user) + (warned ? "! " : " ");
    }
    return values;
}

TEST(Params, TheLoadWritesTheBlockBackOnlyIfItChangedIt) {
    // "held" is put into the controller before the start, and "written" is what the load then made
    // different. In the first eisa row the 3 held at offset 6 is acceptable and does not come back
    // in "written", while 0xFF at offset 1 is replaced by 0x75. In the last row the refused
    // command leaves nothing to alter, not even for -edwt.
    const struct {
        std::string machine;
        platform::Arguments arguments;
        Changes held, written;
    } cases[] = {
        {controller("pci-memory"), {"-iop", "9"}, {}, {}},
        {controller("pci-memory"),
         {"-edwt", "-dan", "-edec", "-edfc", "-ddfc"},
         {},
         {{0, 0}, {1, 0x64}, {3, 12}, {7, 0x51}}},
        {controller("eisa"), {}, {{1, 0xFF}, {2, 9}, {6, 3}, {7, 0x82}}, {{1, 0x75}, {2, 0}, {7, 0x10}}},
        {controller("mca", "firmware = '2.50'"), {}, {{1, 0xFF}, {6, 4}}, {{1, 0x74}, {6, 1}}},
        {controller("eisa", "fault = [{ opcode = 0x3D, status = 0x104 }]"), {"-edwt"}, {}, {}},
    };
    for (const auto& c : cases) {
        Scenario scenario{c.machine};
        sim::Bytes before;
        scenario.before_start = [&](sim::Machine& machine) {
            for (const auto& [offset, value] : c.held)
                machine.controllers[0].parameters[offset] = static_cast<u8>(value);
            // Copied after the held bytes are in place, so they do not count as changes made by
            // the program.
            before = machine.controllers[0].parameters;
        };
        scenario.run(config::main, c.arguments, [&](User& user) {
            EXPECT_EQ(differences(before, user.controller().parameters), c.written);
            // However many options and corrections there are, one write carries them all, and an
            // unchanged block causes none.
            EXPECT_EQ(user.commands(CMD_WRITEPARAMS).size(), c.written.empty() ? 0u : 1u);
        });
    }
}

TEST(Params, EditsReachTheControllerAfterYes) {
    Scenario{controller("pci-io")}.run(config::main, [](User& user) {
        const sim::Bytes before = user.controller().parameters;
        user.type("fh");
        EXPECT_EQ(values_picked(user, "Automatic Rebuild", 1), "Disabled ");
        user.press(kEsc);
        // The rate 51 is refused and the prompt stays open, so the 20 typed next is what arrives
        // at offset 8.
        user.type("pr51\r20\rc");
        user.press(kEsc);
        user.type("x1\rsc");
        user.see("SCSI Transfer Parameters of Channel 1");
        user.press(kEsc);
        user.type("s");
        // Five picks go through the whole list once: after 30 seconds comes 6 again.
        EXPECT_EQ(values_picked(user, "Delay", 5), "12 18 24 30 6 ");
        EXPECT_EQ(values_picked(user, "Spin up option", 1), "On Power ");
        EXPECT_EQ(values_picked(user, "Number of devices", 1), "0 ");
        user.press(kEsc, 4);  // the third only goes back from the question to the menu
        answer(user, "Save altered controller configuration ?", "YES");
        EXPECT_EQ(differences(before, user.controller().parameters),
                  (Changes{{1, 0}, {7, 0x10}, {8, 20}, {13, 0x0F}, {20, 1}, {21, 0}, {22, 0}}));
    });
}

// The list behind an item depends on the board. From 10 MHz, capability 0x0C offers 20 and 40 MHz
// next, 0x04 only 20, and 0 goes straight to Async. Segment size does not warn on the pick that
// returns to 8, whereas Stripe size warns on every pick.
TEST(Params, ValuesGoRoundAsTheBoardAllows) {
    const struct {
        const char *keys, *menu, *item;
        std::string values;
    } cases[] = {
        {"scsi_capability = 0x0C", "x\r", "Data transfer", "20 MHz 40 MHz Async. 5 MHz 10 MHz "},
        {"scsi_capability = 0x04", "x\r", "Data transfer", "20 MHz Async. 5 MHz 10 MHz 20 MHz "},
        {"scsi_capability = 0", "x\r", "Data transfer", "Async. 8 MHz 5 MHz 10 MHz Async. "},
        {"", "p", "Segment size", "16! 32! 64! 8 16! "},
        {"", "p", "Stripe size", "8! 64! 8! 64! 8! "},
        {"firmware = '2.49'", "p", "Stripe size", "16! 32! 64! 8! 16! "},
    };
    for (const auto& c : cases) {
        Scenario{controller("pci-io", c.keys)}.run(config::main, [&](User& user) {
            user.type(std::string{"f"} + c.menu);
            EXPECT_EQ(values_picked(user, c.item, 5), c.values);
        });
    }
}

TEST(Params, NothingIsWrittenOrKeptWithoutAYesEvenIfTheComparisonFails) {
    Scenario{controller("pci-memory")}.run(config::main, [](User& user) {
        const CTRL_PARAMS as_loaded = config::ctrl_params;
        user.type("fp");
        values_picked(user, "Segment size", 2);
        // Leaving the menu reads the parameters back to compare them. If that read is refused, the
        // question must still come, as the edits may differ from what the controller holds.
        refuse(user, CMD_READPARAMS, 0x0002);
        user.press(kEsc, 2);
        answer(user, "Save altered controller configuration ?", "NO");
        EXPECT_TRUE(user.commands(CMD_WRITEPARAMS).empty());
        // Answering NO has to undo the edits in the program's own copy as well, without help from
        // the controller, or a later save could carry them along.
        EXPECT_EQ(config::ctrl_params, as_loaded);
    });
}

}  // namespace
