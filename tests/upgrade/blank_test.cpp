#include "tests/upgrade/flashing.h"

namespace {

constexpr Version kVersion{5, 8};
constexpr u8 kDescriptorArea = 14;

std::string part(u8 type, const std::string& data) { return record(type, 0x20, kVersion, data); }

void expect_flash(User& user, const std::vector<std::pair<std::size_t, std::string>>& pieces) {
    std::string expected(0x100000, '\xFF');
    for (const auto& [offset, bytes] : pieces) overwrite(expected, offset, bytes);
    EXPECT_TRUE(same_bytes(flash_of(user), expected));
}

TEST(BlankBoard, IsFilledAndThenWorksLikeAnyOther) {
    const std::string code = contents(firmware, 0x10003, kVersion);
    Scenario scenario{one_board("bridge-blank")};
    scenario.write_file("a",
                        part(boot_block, "boot") + part(firmware, code) + record(bcu, 0x10, kVersion, "bcu"));
    scenario.write_file(
        "b", part(diagnostics, "diag") + record(bios, 0, kVersion, "not ours") + part(bios, "skipped"));
    scenario.run(upgrade::main, {"-c", "0=a,b"}, [&](User& user) {
        user.type("y");
        expect_success(user);
        expect_end(user, 0,
                   "\nErasing Flash BlockNo 4H\nErasing Flash BlockNo 5H\nProgramming 10003H bytes of image");
        expect_end(user, 0, "\rProgramming Flash Offset 40000H \rProgramming Flash Offset 40100H ");
        expect_end(user, 0, "Pci Id: 0x10, but controller Id: 0x20\nController 0 has been Upgraded.\n");
        expect_flash(user, {{0x10000, "boot"}, {0x40000, code}, {0x80000, "bcu"}, {0x30000, "diag"}});
    });
    expect_display(scenario, {"Controller #0 : PCI - 3 Channel QEL2238P. Firmware version V5.08-0-2"});
    scenario.run(upgrade::main, {"-qsilent", "a"}, expect_success);
    expect_display(scenario, {"Firmware   : Ver 5.08-0-02"});
}

TEST(BlankBoard, ComponentsThatShareABlockSurviveEachOther) {
    for (const char* pc : {"pc.a20 = false", "pc.mode = 'v86'"}) {
        Scenario scenario{one_board("bridge-blank") + pc};
        scenario.write_file("both", part(bios, "the first BIOS") + part(kDescriptorArea, "table"));
        scenario.write_file("bios", part(bios, "the second"));
        scenario.run(upgrade::main, {"-qsilent", "-c0=both"}, [](User& user) {
            expect_flash(user, {{0, "the first BIOS"}, {0xFC00, "table"}});
        });
        scenario.run(upgrade::main, {"-qsilent", "-c0=bios"}, [](User& user) {
            expect_flash(user, {{0, "the second"}, {0xFC00, "table"}});
        });
    }
}

TEST(BlankBoard, FailuresHaveTheirMessagesAndExitCodes) {
    const std::string good = part(boot_block, "boot");
    const struct {
        std::string keys, file;
        int status;
        const char* text;
    } cases[] = {
        {"", std::string(0x40000, 'x'), 2,
         "Cannot determine where to flash the binary\nController 0 was not"},
        {"", record(firmware, 0x10, kVersion, "x"), 2,
         "Controller 0 was not Upgraded.\nError: CtrlOption failed\n"},
        {"", good + part(bios, ""), 2, "File I/O Error: 14\n"},
        {"", good + part(bios, std::string(0xFC01, 'x')), 2,
         "An image of type 3 of 0xfc01 bytes is larger than its place of 0xfc00 bytes in the flash of "
         "Controller#0\nController 0 was not Upgraded.\nError: CtrlOption failed\n"},
        {"", part(firmware, std::string(0x40001, 'x')), 2,
         "An image of type 2 of 0x40001 bytes is larger than its place of 0x40000 bytes"},
        {"", part(kDescriptorArea, std::string(0x401, 'x')), 2,
         "An image of type 14 of 0x401 bytes is larger than its place of 0x400 bytes"},
        {"", good + "trailing bytes", 2, "Cannot determine where to flash the binary\n"},
        {"", good + part(i2o, "x"), 1, "Wrong type of image\n"},
        {", unerasable_blocks = [1]", good, 1, "\nError in Erasing Block 1H Status 2H"},
        {", programming_voltage = false", good, 1, "\nError in Erasing Block 1H Status 1H"},
        {", unwritable_blocks = [1]", good, 1, "\nError in Programming Block 0H Status 2H"},
    };
    for (const auto& c : cases) {
        Scenario scenario{one_board("bridge-blank", c.keys)};
        scenario.write_file("f", c.file);
        scenario.run(upgrade::main, {"-c0=f"}, [&](User& user) {
            user.type("y");
            expect_end(user, c.status, c.text);
            expect_flash(user, {});
        });
    }
}

TEST(BlankBoard, IsNotProgrammedFromAShortRead) {
    Scenario scenario{one_board("bridge-blank")};
    scenario.write_file("f", part(boot_block, "boot"));
    scenario.run(upgrade::main, {"-c0=f"}, [](User& user) {
        shrink_after(user, "Erasing", "f", 515);
        user.type("y");
        expect_end(user, 2, "file read error\nController 0 was not Upgraded.\n");
        expect_flash(user, {});
    });
}

TEST(BlankBoard, IsGivenNoTableThatPlacesAComponentOutsideTheFlashOverAnotherOrOverItself) {
    const struct {
        std::vector<Place> places;
        const char* reason;
    } cases[] = {
        {{{bios, 0, 0xFC00}, {firmware, 0x100000, 0x100}},
         "places an image of type 2 at 0x100000, outside the flash of Controller#0\n"},
        {{{bios, 0, 0xFC00}, {firmware, 0x4000, 0x100}},
         "places an image of type 3 at 0x0 over one of type 2 at 0x4000 in the flash of Controller#0\n"},
        {{{firmware, 0x40000, 0x40000}, {boot_block, 0x40000, 0}},
         "places an image of type 2 at 0x40000 over one of type 1 at 0x40000 in the flash of Controller#0\n"},
        {{{firmware, 0x40000, 0x40000}, {bios, 0xFC00, 0}},
         "places an image of type 3 at 0xfc00 over the table itself in the flash of Controller#0\n"},
    };
    Scenario scenario{one_board("bridge-blank")};
    for (const auto& c : cases) {
        scenario.write_file("f", part(boot_block, "boot") + part(kDescriptorArea, table_of(c.places)));
        for (const char* quiet : {"-qloud", "-qsilent"}) {
            SCOPED_TRACE(c.reason);
            scenario.run(upgrade::main, {quiet, "-c0=f"}, [&](User& user) {
                if (!user.exit_status()) user.type("y");
                expect_end(user, 2,
                           std::string{"The table in f "} + c.reason +
                               "Controller 0 was not Upgraded.\nError: CtrlOption failed\n");
                EXPECT_FALSE(user.printed("Erasing"));
                EXPECT_TRUE(flash_untouched(user));
            });
        }
    }
}

TEST(BlankBoard, TakesATableWhoseUnusedPlacesLieInsideComponentsAndUpgradesEachAfterwards) {
    const std::vector<Place> places = {{boot_block, 0x10000, 0x10000},
                                       {firmware, 0x40000, 0x40000},
                                       {bios, 0, 0xFC00},
                                       {0, 0x8000, 0},
                                       {0, 0x50000, 0xFFFFFFFF}};
    const std::string code = contents(firmware, 0x100, kVersion), table = table_of(places);
    Scenario scenario{one_board("bridge-blank")};
    scenario.write_file("f", part(boot_block, "boot") + part(firmware, code) + part(kDescriptorArea, table));
    scenario.run(upgrade::main, {"-qsilent", "-c0=f"}, [&](User& user) {
        expect_success(user);
        expect_flash(user, {{0x10000, "boot"}, {0x40000, code}, {0xFC00, table}});
    });
    for (const Place& place : std::span{places}.first(3)) {
        const std::string data = contents(static_cast<Type>(place.type), place.size, kVersion);
        scenario.write_file("f", part(place.type, data));
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_success(user);
            EXPECT_EQ(flash_of(user).substr(place.offset, data.size()), data) << int{place.type};
        });
    }
}

TEST(BlankBoard, WorkingBridgesAreNeitherTakenForOneNorHideOne) {
    Scenario scenario{R"(controller = [{ attach = "bridge" }, { attach = "bridge", subsystem_vendor = 1 },
                                       { attach = "bridge", slot = 1 }, { attach = "bridge-blank", slot = 1 },
                                       { attach = "bridge-blank", slot = 2 }])"};
    scenario.write_file("f", part(bios, "BIOS"));
    scenario.run(upgrade::main, {"-qsilent", "-c3=f"}, [](User& user) {
        expect_end(
            user, 0,
            "-12\nController #2 : QEL2238P (Blank Flash)\nController #3 : QEL2238P (Blank Flash)\nFile");
        for (std::size_t board = 0; board < 5; ++board) EXPECT_EQ(flash_untouched(user, board), board != 4);
    });
}

}  // namespace
