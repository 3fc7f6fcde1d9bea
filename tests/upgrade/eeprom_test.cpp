/*
 * Runs the upgrade program on simulated machines with one board each, whose flash is taken as a
 * single image. Each scenario writes its image files, runs the program with typed answers, then
 * checks the exit status, the printed text and the flash or the commands the controller received.
 * Where an upgrade goes through, a second run displays the version, so the result has to outlast a
 * power cycle. The refusals and failures are checked for leaving the flash uncommitted.
 */
#include "tests/upgrade/flashing.h"

namespace {

TEST(Eeprom, TakesTheImageAndKeepsItsOwnAreas) {
    const struct {
        const char *attach, *keys;
        std::size_t size;
        Version version;
        // with_header wraps the image in a record; the expected flash is built from the bare data
        // either way, so the header must not be stored.
        bool with_header, keeps_configuration;
        const char* afterwards;
    } cases[] = {
        {"eisa", "", 0x20000, {2, 43}, false, true, "Firmware Version: 2.43\n"},
        {"mca", "", 0x20000, {2, 50}, true, true, "Firmware Version: 2.50-0-2\n"},
        {"pci-io", ", device_id = 1, firmware = '3.12'", 0x20000, {3, 11}, true, true, "Version: 3.11-0-2\n"},
        {"pci-io", ", firmware = '3.13'", 0x40000, {3, 53}, true, false, "Version: 3.53-0-2\n"},
        {"pci-memory",
         ", board_id = 0x03020010, flash_size = 0x40000",
         0x40000,
         {4, 7},
         false,
         false,
         ": 4.07-"},
    };
    for (const auto& c : cases) {
        Scenario scenario{one_board(c.attach, c.keys)};
        SCOPED_TRACE(scenario.machine);
        const std::string data = contents(bios_and_firmware, c.size, c.version);
        scenario.write_file("new.ima", c.with_header ? record(bios_and_firmware, 0, c.version, data) : data);
        scenario.run(upgrade::main, {"new.ima"}, [&](User& user) {
            const std::string old = flash_of(user);
            std::string expected = data;
            // The last 16 bytes stay the board's own: for a 0x20000 image, 0x1FFF0 to 0x1FFFF come
            // from the old flash and not from the file.
            overwrite(expected, c.size - 16, old.substr(c.size - 16));
            // The kept area is 0x1D000 to 0x1DFFF, and the byte just before it, 0x1CFFF, must read
            // 0xFF whatever the image holds there. Both overwrites need the flash as it was, so it
            // is copied before the answers are typed.
            if (c.keeps_configuration) overwrite(expected, 0x1CFFF, '\xFF' + old.substr(0x1D000, 0x1000));
            user.type("?y");
            expect_success(user);
            EXPECT_TRUE(same_bytes(flash_of(user), expected));
        });
        expect_display(scenario, {c.afterwards});
    }
}

TEST(Eeprom, TheLastListedFileIsStoredLastPieceFirst) {
    Scenario scenario{one_board("pci-io")};
    scenario.write_file("a", contents(firmware, 0x40000, {3, 60}));
    scenario.write_file("b", contents(firmware, 0x40000, {3, 61}));
    scenario.run(upgrade::main, {"-c", "0=a,, b"}, [](User& user) {
        user.type("yy");
        expect_end(user, 0, "File: a, Absolute Binary\nFile: b, Absolute Binary\nAre all of the above");
        std::vector<u32> offsets;
        for (const auto& store : user.commands(0x21)) offsets.push_back(sim::get_le(store.bytes, 4, 4));
        // Pieces are 0xFFFF bytes long, counted from the start: 4 * 0xFFFF = 0x3FFFC, which leaves
        // 4 bytes for the last piece, sent first. Five stores make up one 0x40000 image, so file a
        // is listed but not stored.
        EXPECT_EQ(offsets, (std::vector<u32>{0x3FFFC, 0x2FFFD, 0x1FFFE, 0xFFFF, 0}));
    });
    expect_display(scenario, {"Version: 3.61"});
}

TEST(Eeprom, WhatDoesNotSuitTheBoardLeavesItAlone) {
    // The record good gets as far as the question to the operator; rows below cut it short,
    // lengthen it, or run it against a failing command. The 600 bytes added in one row start a
    // second record that ends long before its data does.
    const std::string small(0x20000, 'x'), good = record(bios_and_firmware, 0, {2, 50}, small);
    const struct {
        std::string keys, file;
        int status;
        const char* text;
    } cases[] = {
        {", firmware = '3.12'", small, 2, "Existing Version = 3.xx, New Version = 2.xx"},
        {", firmware = '4.02'", small, 2, "File size expected=262144\n"},
        {", firmware = '0.21'", small, 1, "CANNOT\nbe upgraded!"},
        {"", "", 2, "File size expected=131072\n"},
        {"", record(firmware, 0, {2, 50}, small), 2, "This Image CANNOT be flashed to the controller\n"},
        {"", record(bios_and_firmware, 0, {3, 0}, small), 2, "Controller#0 can not be flashed."},
        {"", record(bios_and_firmware, 0, {2, 50}, small + 'x'), 2,
         "ERROR ! Failed to program Controller#0.\n"},
        {"", good.substr(0, good.size() - 1), 2,
         "File I/O Error: 14\nRead operation failed on File: new.ima"},
        {"", good + good.substr(0, 600), 2, "File I/O Error: 14\n"},
        {", fault = [{ opcode = 0x20, nth = 2, status = 2 }]", good, kHaltedAfterFailure, "Hardware error"},
        {", fault = [{ opcode = 0x21, nth = 2, status = 2 }]", good, kHaltedAfterFailure, "Hardware error"},
        {"", good, 3, "\n... This controller has not been flashed"},
    };
    for (const auto& c : cases) {
        Scenario scenario{one_board("eisa", c.keys)};
        scenario.write_file("new.ima", c.file);
        scenario.run(upgrade::main, {"new.ima"}, [&](User& user) {
            // Status 3 also marks the one row in which the operator is asked and declines.
            if (c.status == 3) user.type("n");
            expect_end(user, c.status, c.text);
            // This holds even where the second 0x21 fails after a first one was accepted, so
            // storing pieces must not by itself change the flash.
            EXPECT_TRUE(flash_untouched(user));
        });
    }
}

TEST(Eeprom, AFailedEnquiryLeavesTheChoiceToTheOperator) {
    Scenario scenario{one_board("eisa", ", fault = [{ opcode = 0x05, nth = 2, status = 2 }]")};
    scenario.write_file("new.ima", std::string(0x20000, 'x'));
    scenario.run(upgrade::main, {"new.ima"}, [](User& user) {
        user.type("n");
        expect_end(user, kHaltedAfterFailure, "corruption. Proceed anyway ? [Y/N] :n\n    ERROR :");
        EXPECT_EQ(user.commands(0x05).back().bytes[1], 0x2C);
    });
    // The machine still carries its fault, which strikes in this run too: the same question has to
    // appear before the operator can go on.
    scenario.run(upgrade::main, {"-c0=new.ima"}, [](User& user) {
        user.type("yyy");
        expect_end(user, 0, "corruption. Proceed anyway ? [Y/N]:y .... Proceeding");
        EXPECT_EQ(user.commands(0x05).back().bytes[1], 0x37);
    });
}

}  // namespace
