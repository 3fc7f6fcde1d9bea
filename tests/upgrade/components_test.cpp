#include <fstream>

#include "tests/upgrade/flashing.h"

namespace {

constexpr std::size_t kMemoryBoardTable = 0x79C00, kBridgeTable = 0xFC00, kTableSize = 352;
constexpr Version kNew{6, 1, 7, 'B'};

constexpr std::size_t descriptor(std::size_t index) { return 32 + 64 * index; }

std::string filled(Type type, u16 device_id, std::size_t size) {
    return record(type, device_id, kNew, contents(type, size, kNew));
}

template <typename... Values>
std::string text(const char* pattern, Values... values) {
    char line[200];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

struct Piece {
    std::size_t offset;
    std::string bytes;
};

// Says yes, and checks that the flash has changed in those places, in its table, and nowhere else.
void program_and_expect(User& user, std::size_t table, const std::vector<Piece>& pieces) {
    std::string expected = flash_of(user);
    for (const Piece& piece : pieces) overwrite(expected, piece.offset, piece.bytes);
    while (!user.exit_status()) user.type("y");
    expect_success(user);
    overwrite(expected, table, flash_of(user).substr(table, kTableSize));
    EXPECT_TRUE(same_bytes(flash_of(user), expected));
}

// A table that lists firmware and a boot block, both of version 7.03, in the first 32 KB of the image, which
// the board stores from the base.
std::string whole_flash(std::size_t size, std::size_t table, u32 base = 0) {
    sim::Bytes bytes(kTableSize);
    sim::put_le(bytes, 0, 4, 0x544F525A);
    bytes[10] = 2;
    for (const u8 index : {0, 1}) {
        sim::put_le(bytes, descriptor(index), 4, base + index * 0x4000);
        sim::put_le(bytes, descriptor(index) + 4, 4, 0x4000);
        bytes[descriptor(index) + 8] = firmware - index;
        sim::put_le(bytes, descriptor(index) + 12, 2, 0x0307);
        sim::put_le(bytes, descriptor(index) + 22, 2, 1997);
    }
    std::string file = contents(bcu, size, kNew);
    overwrite(file, table, {bytes.begin(), bytes.end()});
    return file;
}

TEST(Components, TheSampleUpgradesTheDefaultMachine) {
    Scenario scenario;
    scenario.write_file("sample.ima", sample());
    scenario.run(upgrade::main, {"sample.ima"}, [](User& user) {
        program_and_expect(
            user, kMemoryBoardTable,
            {{0x30000, contents(firmware, 0x38000, {4, 8})}, {0x28000, contents(bios, 0x8000, {1, 12})}});
        EXPECT_EQ(user.commands().back().bytes[3], 0) << "there was no boot block to program";
        EXPECT_EQ(flash_of(user)[kMemoryBoardTable + 8], 2) << "times programmed";
    });
    expect_display(scenario, {"controller: 0, Firmware Version: 4.08-0-2\n"
                              "Serial No: 4700A1, CustomerId: TRLO, Mfg Part Number: D550047-16E-A1\n"
                              "Manufactured on Apr 20 1998.\n"
                              "Boot Block : Ver 1.00-0-01 Released on Mar 09 1998, Flashed on Apr 20 1998.\n"
                              "Firmware   : Ver 4.08-0-02 Released on Jul 15 1998, Flashed on Dec 03 1998.\n"
                              "Bios       : Ver 1.12-02 Released on Jul 15 1998, Flashed on Dec 03 1998.\n"});
}

TEST(Components, EachGoesToItsPlaceOnABridgeBoard) {
    Scenario scenario{one_board("bridge")};
    scenario.write_file("a", filled(boot_block, 0x20, 0x10000) + filled(firmware, 0x20, 0x3A000));
    scenario.write_file("b",
                        filled(bcu, 0x10, 0x50000) + filled(bios, 0, 16) + filled(diagnostics, 0x20, 16));
    scenario.write_file("c", filled(diagnostics, 0x20, 0x10001));
    scenario.run(upgrade::main, {"-c", "0=a,b,c"}, [](User& user) {
        program_and_expect(user, kBridgeTable,
                           {{0x10000, contents(boot_block, 0x10000, kNew)},
                            {0x40000, contents(firmware, 0x3A000, kNew)},
                            {0x80000, contents(bcu, 0x28000, kNew)},
                            {0x30000, contents(diagnostics, 0x10000, kNew)}});
        expect_end(user, 0, "\nFile b has binary for Pci Id: 0x10, but controller Id: 0x20\n");
        expect_end(user, 0, "File: b, ImageType: BCU        \nFile Info: Sample 6.01\n");
        std::vector<u32> sizes;
        for (const auto& store : user.commands(0x21)) sizes.push_back(sim::get_le(store.bytes, 2, 2));
        sizes.resize(6);
        EXPECT_EQ(sizes, (std::vector<u32>{0xF000, 0x1000, 0xF000, 0xF000, 0xF000, 0xD000}));
    });
    expect_display(scenario, {"Firmware Version: 6.01-B-7\n", "Boot Block : Ver 6.01-B-07 "});
}

TEST(Components, ACombinedImageIsSplit) {
    const std::string both = contents(bios_and_firmware, 0x40000, kNew), alone = both.substr(0x8000);
    const struct {
        std::string file;
        Piece piece;
        const char* listed;
    } cases[] = {
        {both, {0x28000, both}, "Firmware   : Ver 0.00-0-00 Released on Jan 00 0, Flashed on Dec 03 1998."},
        {record(bios_and_firmware, 0, kNew, both), {0x28000, both}, "Bios       : Ver 6.01-07"},
        {record(bios_and_firmware, 0, kNew, alone), {0x30000, alone}, "Bios       : Ver 1.00-01"},
    };
    for (const auto& c : cases) {
        Scenario scenario;
        scenario.write_file("f", c.file);
        scenario.run(upgrade::main, {"f"},
                     [&](User& user) { program_and_expect(user, kMemoryBoardTable, {c.piece}); });
        expect_display(scenario, {"Firmware Version: 6.01-B-7\n", c.listed});
    }
}

TEST(Components, AnI2oImageIsStoredInHalvesWhereTheTableHasRoom) {
    Scenario scenario{one_board("bridge")};
    scenario.write_file("f", filled(i2o, 0x20, 0x80000));
    const auto give_i2o_the_place_of = [&](std::size_t index) {
        scenario.before_start = [index](sim::Machine& machine) {
            machine.controllers[0].flash.contents()[kBridgeTable + descriptor(index) + 8] = i2o;
        };
    };
    give_i2o_the_place_of(1);
    scenario.run(upgrade::main, {"f"}, [](User& user) {
        expect_end(
            user, 2,
            "An image of type 7 of 0x80000 bytes at 0x40000 lies over the one of type 4 at 0x80000 in the "
            "flash of Controller#0\n\n\nERROR ! Failed to program Controller#0.\n");
        EXPECT_TRUE(user.commands(0x21).empty() && flash_untouched(user));
    });
    give_i2o_the_place_of(3);
    scenario.run(upgrade::main, {"f"}, [](User& user) {
        program_and_expect(user, kBridgeTable, {{0x80000, contents(i2o, 0x80000, kNew)}});
        EXPECT_EQ(sim::get_le(user.controller().flash.contents(), kBridgeTable + descriptor(3) + 4, 4),
                  0x80000u);
    });
}

TEST(Components, ABoardInRecoveryKeepsItsBootBlockAndWorksAgain) {
    Scenario scenario{
        "controller = [{ attach = 'pci-memory', device_id = 0x11 }, { attach = 'pci-memory' }]"};
    scenario.write_file("f", filled(boot_block, 0x10, 0x4000) + filled(firmware, 0x10, 0x38000));
    scenario.run(upgrade::main, {"-c0=f"}, [](User& user) {
        program_and_expect(user, kMemoryBoardTable, {{0x30000, contents(firmware, 0x38000, kNew)}});
        expect_end(user, 0, "Not programming the BootBlock...\n");
        EXPECT_TRUE(flash_untouched(user, 1));
    });
    scenario.run(upgrade::main, {"-qsilent", "-d"}, [](User& user) {
        expect_end(user, 0, "#0 : PCI - 2 channel QEL470PH. Firmware version V6.01-B-7");
        EXPECT_FALSE(user.printed("Boot Block : Ver 6.01"));
    });
}

TEST(Components, BytesBehindAChainNeverMakeItAWholeFlashImage) {
    Scenario scenario;
    std::string file = whole_flash(0x80000, kMemoryBoardTable);
    overwrite(file, 0, filled(bios, 0, 0x100));
    scenario.write_file("f", file);
    scenario.run(upgrade::main, {"f"}, [](User& user) {
        program_and_expect(user, kMemoryBoardTable, {{0x28000, contents(bios, 0x100, kNew)}});
        expect_end(user, 0, "Expected file size=0x40000, actual size=0x80000\n");
    });
}

TEST(Components, DamagedAndUnfitRecordsAreRefused) {
    const std::string good = filled(bios, 0, 0x100);
    const auto with_size = [&](std::string_view size) { return std::string{good}.replace(8, 4, size); };
    const std::string files[] = {
        with_size({"\0\0\0\0", 4}),
        with_size({"\xFF\x01\0\0", 4}),
        good + with_size("\xFF\xFF\xFF\xFF"),
        good + good.substr(0, good.size() - 1),
        good + good.substr(0, 6),
        good + filled(boot_block, 0, 0),
    };
    Scenario scenario;
    for (const std::string& file : files) {
        SCOPED_TRACE(&file - files);
        scenario.write_file("f", file);
        for (const char* naming : {"f", "-c0=f"}) {
            scenario.run(upgrade::main, {naming}, [](User& user) {
                if (!user.exit_status()) user.type("y");  // to the listing
                expect_end(user, 2, "File I/O Error: 14\nRead operation failed on File: f\n");
                EXPECT_TRUE(flash_untouched(user));
            });
        }
    }
}

TEST(Components, AFileThatShrinksUnderTheUpgradeIsRefused) {
    Scenario scenario{one_board("bridge")};
    scenario.before_start = [](sim::Machine& machine) {
        machine.controllers[0].flash.contents()[kBridgeTable + descriptor(3) + 8] = i2o;
    };
    scenario.write_file("f", filled(i2o, 0x20, 0x80000));
    scenario.run(upgrade::main, {"-c0=f"}, [](User& user) {
        shrink_after(user, "Reading file", "f", 0x80000);
        user.type("y");
        expect_end(user, 2, "Err: while reading file =f at offset = 0x40200\n");
        EXPECT_TRUE(flash_untouched(user));
    });
}

TEST(Components, StoringNothingRefusesTheFileAndAFailedCommandHalts) {
    const std::string good = filled(bios, 0, 0x100), whole = whole_flash(0x80000, kMemoryBoardTable);
    const auto failing = [](const std::string& command) {
        return ", fault = [{ status = 0x104, " + command + " }]";
    };
    constexpr int kRefused = 2;
    const struct {
        std::string keys, file;
        int status;
        const char* text;
    } cases[] = {
        {"", std::string(0x60000, 'x'), kRefused, "Expected file size=0x40000, actual size=0x60000\n"},
        {"", std::string(0x40000, 'x'), kRefused, "Bios component not found in the binary\n"},
        {"", std::string(0x80000, 'x'), kRefused, "Signature Mismatch in the Flash Desc Area\n"},
        {"", record(16, 0, kNew, "x"), kRefused, "actual size=0x201\n"},
        {"", filled(firmware, 0x11, 16), kRefused, "Pci Id: 0x11, but controller Id: 0x10\n"},
        {"", good + filled(i2o, 0, 0x80000), kRefused,
         "Controller#0 has no place in its flash for an image of type 7\n"},
        {", device_id = 0x11", filled(boot_block, 0, 16), kRefused, "Not programming the BootBlock...\n"},
        {", flash_size = 0", whole, kRefused, "present in the file f\n"},
        {", flash_size = 0x40000", whole, kRefused, "present in the file f\n"},
        {failing("opcode = 0x2B, nth = 1"), whole, kHaltedAfterFailure,
         "StoreFullImage: REad Flash Desc Failed\n"},
        {failing("opcode = 0x21, nth = 7"), whole, kHaltedAfterFailure, "Hardware error"},
        {failing("opcode = 0x21"), good, kHaltedAfterFailure, "Hardware error"},
        {failing("opcode = 0x2B, nth = 2"), good, kHaltedAfterFailure, "Hardware error"},
        {failing("opcode = 0x2B, nth = 5"), good, kHaltedAfterFailure, "Programming ....\n    ERROR :"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Scenario scenario{one_board("pci-memory", c.keys)};
        scenario.write_file("f", c.file);
        scenario.run(upgrade::main, {"f"}, [&](User& user) {
            if (!user.exit_status()) user.type("y");
            expect_end(user, c.status, c.text);
            EXPECT_EQ(user.halted(), c.status == kHaltedAfterFailure);
            EXPECT_EQ(user.output().ends_with("Failed to program Controller#0.\n"), c.status == kRefused);
            EXPECT_TRUE(flash_untouched(user));
        });
    }
}

// A memory board uses the top of a chip larger than its image, also in recovery, when it reports only the
// smallest chip of its kind. A board in recovery keeps its boot block.
TEST(WholeFlash, FillsTheFlashWhereTheBoardKeepsItAndSparesTheBootBlockOfABoardInRecovery) {
    const struct {
        std::string keys;
        std::size_t size, table, base;
        std::size_t boot_block = 0, boot_block_size = 0;  // in the file, if spared
    } boards[] = {
        {one_board("pci-memory"), 0x80000, kMemoryBoardTable, 0},
        {one_board("pci-memory", ", flash_size = 0x100000"), 0x80000, kMemoryBoardTable, 0x80000},
        {one_board("pci-memory", ", device_id = 0x11"), 0x80000, kMemoryBoardTable, 0, 0x7C000, 0x4000},
        {one_board("pci-memory", ", device_id = 0x11, flash_size = 0x100000"), 0x80000, kMemoryBoardTable,
         0x80000, 0x7C000, 0x4000},
        {one_board("bridge"), 0x100000, kBridgeTable, 0},
        {one_board("bridge", ", device_id = 0x21"), 0x100000, kBridgeTable, 0, 0x10000, 0x10000},
    };
    for (const auto& board : boards) {
        SCOPED_TRACE(board.keys);
        const std::string file = whole_flash(board.size, board.table, board.base);
        const bool spared = board.boot_block_size > 0;
        const std::size_t behind = board.boot_block + board.boot_block_size;
        const std::vector<Piece> pieces =
            spared ? std::vector<Piece>{{board.base, file.substr(0, board.boot_block)},
                                        {board.base + behind, file.substr(behind)}}
                   : std::vector<Piece>{{board.base, file}};
        Scenario scenario{board.keys};
        scenario.write_file("f", file);
        scenario.run(upgrade::main, {"f"}, [&](User& user) {
            program_and_expect(user, board.base + board.table, pieces);
            expect_end(user, 0, "present in the file f\nFirmware   : Ver 7.03-0-00 Released on Jan 00 0\n");
            EXPECT_EQ(user.printed("Not programming the BootBlock...\n"), spared);
        });
        expect_display(scenario, {"Firmware Version: 7.03-0-0\nFirmware   : Ver 7.03",
                                  spared ? "Boot Block : Ver 1.00-0-01" : "Boot Block : Ver 7.03"});
    }
}

TEST(WholeFlash, ThatEndsInMidPieceIsNotProgrammed) {
    Scenario scenario{one_board("bridge")};
    scenario.write_file("f", whole_flash(0xFFFFF, kBridgeTable));
    scenario.run(upgrade::main, {"f"}, [](User& user) {
        expect_end(user, 2, "Err: To read 0x40000 bytes at offset 0xc0000, But read 0x3ffff\n");
        EXPECT_TRUE(flash_untouched(user));
    });
}

// A board with a descriptor table, with the -v text that its firmware takes, its default file name, the
// flash that it reports, and the size of a whole-flash image for it and the place of that image's table.
// A board in recovery may have a larger chip than it is taken for, up to the bound.
struct TableBoard {
    std::string keys;
    const char* version;
    const char* default_file;
    u32 flash;
    std::size_t file_size, table;
    u32 bound = 0;  // where a place may reach, if not the flash
};

u32 bound_of(const TableBoard& board) { return board.bound ? board.bound : board.flash; }

// Where the board stores a whole-flash image: the top of a larger chip.
u32 base_of(const TableBoard& board) {
    return board.flash > board.file_size ? board.flash - board.file_size : 0;
}
u32 table_place(const TableBoard& board) { return base_of(board) + board.table; }

struct Naming {
    platform::Arguments arguments;
    const char* typed;
    const char* end;  // once the file is refused
};

// Each way of naming the file to a board, and what the operator types for it.
std::vector<Naming> namings(const TableBoard& board) {
    constexpr const char* kFailed = "\n\nERROR ! Failed to program Controller#0.\n";
    return {{{"f"}, "", kFailed},
            {{}, "f\n", "\n\nERROR ! Failed to program Controller#0\n"},
            {{board.version}, "", kFailed},
            {{"-c0=f"}, "y", "Controller 0 was not Upgraded.\nError: CtrlOption failed\n"}};
}

// A run that ends in the halt, after which the scenario's file "programmed" holds the flash.
void programmed(User& user) {
    expect_success(user);
    std::ofstream{"programmed", std::ios::binary} << flash_of(user);
}

// Refused with its reason before anything reached the image memory: nothing stored, programmed or halted.
// The flash is as it was, untouched or as a run that `programmed` left it.
void refuse_in_every_mode(Scenario& scenario, const TableBoard& board, const std::string& file,
                          const std::string& reason, bool after_programmed = false) {
    for (const char* name : {"f", board.default_file}) scenario.write_file(name, file);
    for (const Naming& naming : namings(board)) {
        SCOPED_TRACE(board.keys + (naming.arguments.empty() ? "prompted" : naming.arguments.front()));
        scenario.run(upgrade::main, naming.arguments, [&](User& user) {
            if (!user.exit_status()) user.type(naming.typed);
            expect_end(user, 2, reason + naming.end);
            EXPECT_FALSE(user.halted() || user.printed("successfully"));
            EXPECT_TRUE(user.commands(0x21).empty()) << "stored";
            if (after_programmed)
                EXPECT_TRUE(same_bytes(flash_of(user), scenario.read_file("programmed")));
            else
                EXPECT_TRUE(flash_untouched(user));
        });
    }
}

TEST(WholeFlash, LargerThanTheBoardsFlashIsRefusedInEveryModeAndSaysWhy) {
    const TableBoard boards[] = {
        {one_board("pci-memory", ", board_id = 0x03020010, flash_size = 0x60000"), "-v4", "fwpb.4", 0x60000,
         0x80000, kMemoryBoardTable},
        {one_board("pci-memory", ", flash_size = 0x40000"), "-v4", "fwph.4", 0x40000, 0x80000,
         kMemoryBoardTable},
        {one_board("bridge", ", flash_size = 0x60000"), "-v5", "Unknown.5", 0x60000, 0x100000, kBridgeTable},
    };
    for (const TableBoard& board : boards) {
        Scenario scenario{board.keys};
        char reason[80];
        std::snprintf(reason, sizeof reason, "does not fit the flash of Controller#0, 0x%x bytes\n",
                      board.flash);
        refuse_in_every_mode(scenario, board, whole_flash(board.file_size, board.table), reason);
    }
}

// Its table also lists a BIOS of that size at that place.
std::string with_bios_at(const TableBoard& board, u32 offset, u32 size) {
    std::string file = whole_flash(board.file_size, board.table, base_of(board));
    sim::Bytes bytes(64);
    sim::put_le(bytes, 0, 4, offset);
    sim::put_le(bytes, 4, 4, size);
    bytes[8] = bios;
    overwrite(file, board.table + descriptor(2), {bytes.begin(), bytes.end()});
    file[board.table + 10] = 3;
    return file;
}

// A memory board in recovery on the larger chip of its kind, whose top half it uses.
const TableBoard kLargeChipInRecovery{one_board("pci-memory", ", device_id = 0x11, flash_size = 0x100000"),
                                      "-v4",
                                      "fwph.4",
                                      0x100000,
                                      0x80000,
                                      kMemoryBoardTable};

// Every kind of board that keeps a descriptor table.
const TableBoard kTableBoards[] = {
    {one_board("pci-memory"), "-v4", "fwph.4", 0x80000, 0x80000, kMemoryBoardTable},
    {one_board("pci-memory", ", flash_size = 0x100000"), "-v4", "fwph.4", 0x100000, 0x80000,
     kMemoryBoardTable},
    {one_board("pci-memory", ", device_id = 0x11"), "-v4", "fwph.4", 0x80000, 0x80000, kMemoryBoardTable,
     0x100000},
    kLargeChipInRecovery,
    {one_board("pci-memory", ", board_id = 0x03020010"), "-v4", "fwpb.4", 0x80000, 0x80000,
     kMemoryBoardTable},
    {one_board("bridge"), "-v5", "Unknown.5", 0x100000, 0x100000, kBridgeTable},
    {one_board("bridge", ", device_id = 0x21"), "-v4", "Unknown.4", 0x100000, 0x100000, kBridgeTable},
};

std::string outside(u32 offset) {
    char reason[100];
    std::snprintf(reason, sizeof reason,
                  "places an image of type 3 at 0x%x, outside the flash of Controller#0\n", offset);
    return reason;
}

TEST(WholeFlash, WhoseTableListsAComponentOutsideTheBoardsImageIsRefusedInEveryMode) {
    constexpr u32 kFarOff = 0x358000, kSize = 0x8000;
    for (const TableBoard& board : kTableBoards) {
        Scenario scenario{board.keys};
        refuse_in_every_mode(scenario, board, with_bios_at(board, kFarOff, kSize), outside(kFarOff));
        // Past the end, round to the start, and then again where every question is answered yes.
        for (const u32 offset : {bound_of(board) - kSize / 2, 0xFFFFC000, kFarOff}) {
            scenario.write_file("f", with_bios_at(board, offset, kSize));
            scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_end(user, 2, outside(offset));
                EXPECT_TRUE(user.commands(0x21).empty() && flash_untouched(user));
            });
        }

        // The board's own table still sends a BIOS where the image memory has room for it.
        const u16 family = board.table == kBridgeTable ? 0x20 : 0x10;
        scenario.write_file("f", filled(bios, family, 0x100));
        scenario.run(upgrade::main, {"-qsilent", "f"}, [](User& user) {
            expect_success(user);
            EXPECT_FALSE(flash_untouched(user));
        });

        // It may end where the flash ends, unless the board keeps its boot block there.
        scenario.write_file("f", with_bios_at(board, board.flash - kSize / 2, kSize / 2));
        const bool keeps_boot_block_at_end = board.keys.find("0x11") != std::string::npos;
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            if (keeps_boot_block_at_end)
                return expect_end(user, 2,
                                  text("places an image of type 1 at 0x%x over one of type 3 at 0x%x",
                                       board.flash - kSize / 2, board.flash - kSize / 2));
            expect_success(user);
            EXPECT_FALSE(flash_untouched(user));
        });

        // The image fills the flash from where the board keeps it, and its table may describe nothing
        // else: not the bottom half of a larger chip, nor, on a board in recovery, a larger chip than the
        // board's own table shows.
        std::vector<u32> beyond;
        if (base_of(board) > 0) beyond.push_back(base_of(board) - kSize);
        if (bound_of(board) > board.flash) beyond.push_back(bound_of(board) - kSize);
        for (const u32 offset : beyond) {
            Scenario fresh{board.keys};
            fresh.write_file("f", with_bios_at(board, offset, kSize));
            fresh.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_end(user, 2, outside(offset));
                EXPECT_TRUE(user.commands(0x21).empty() && flash_untouched(user));
            });
        }
    }
}

// Its table keeps a descriptor erased, one cleared but for a place that nothing goes to, and last an empty
// place for a BIOS.
std::string with_unused_descriptors(const TableBoard& board, u32 bios_offset) {
    std::string file = whole_flash(board.file_size, board.table, base_of(board));
    sim::Bytes bytes(2 * 64);
    std::fill_n(bytes.begin(), 64, 0xFF);
    sim::put_le(bytes, 64, 4, 0xFFFFFFFF);
    overwrite(file, board.table + descriptor(2), {bytes.begin(), bytes.end()});
    sim::Bytes empty_bios(8);
    sim::put_le(empty_bios, 0, 4, bios_offset);
    overwrite(file, board.table + descriptor(4), {empty_bios.begin(), empty_bios.end()});
    file[board.table + descriptor(4) + 8] = bios;
    file[board.table + 10] = 5;
    return file;
}

u16 family_of(const TableBoard& board) { return board.table == kBridgeTable ? 0x20 : 0x10; }

TEST(WholeFlash, WhoseTableKeepsAnEmptyPlaceOutsideTheFlashIsRefusedWhileUnusedDescriptorsPass) {
    constexpr u32 kNowhere = 0xFFFF0000, kBiosPlace = 0x8000;
    for (const TableBoard& board : kTableBoards) {
        Scenario scenario{board.keys};
        refuse_in_every_mode(scenario, board, with_bios_at(board, kNowhere, 0), outside(kNowhere));
        for (const u32 offset : {bound_of(board), 0xFFFFFFFF}) {
            scenario.write_file("f", with_bios_at(board, offset, 0));
            scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_end(user, 2, outside(offset));
                EXPECT_TRUE(user.commands(0x21).empty() && flash_untouched(user));
            });
        }

        // Then the empty place takes the next BIOS.
        scenario.write_file("f", with_unused_descriptors(board, board.flash - kBiosPlace));
        scenario.run(upgrade::main, {"-qsilent", "f"}, [](User& user) { expect_success(user); });
        scenario.write_file("f", filled(bios, family_of(board), 0x100));
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_success(user);
            EXPECT_EQ(flash_of(user).substr(board.flash - kBiosPlace, 0x100), contents(bios, 0x100, kNew));
        });
    }
}

// The board's own table, as an earlier upgrade may have left it, has that descriptor of that type there.
void place_on_board(Scenario& scenario, const TableBoard& board, std::size_t index, u8 type, u32 offset) {
    scenario.before_start = [=](sim::Machine& machine) {
        const auto table = std::span{machine.controllers[0].flash.contents()}.subspan(table_place(board));
        sim::put_le(table, descriptor(index), 4, offset);
        sim::put_le(table, descriptor(index) + 4, 4, 0);
        table[descriptor(index) + 8] = type;
    };
}

std::string past_the_end(u8 type, u32 size, u32 offset) {
    char reason[100];
    std::snprintf(
        reason, sizeof reason,
        "An image of type %d of 0x%x bytes at 0x%x runs past the end of the flash of Controller#0\n", type,
        size, offset);
    return reason;
}

// Refused in words before anything reached the image memory, as a file that does not suit the board.
void expect_refused_before_storing(User& user, const std::string& reason) {
    expect_end(user, 2, reason);
    EXPECT_FALSE(user.halted() || user.printed("Hardware error") || user.printed("successfully") ||
                 user.printed("File I/O Error"));
    EXPECT_TRUE(user.commands(0x21).empty()) << "stored";
    EXPECT_TRUE(flash_untouched(user));
}

TEST(Components, WhosePlaceOnTheBoardRunsPastTheEndOfTheFlashAreRefusedInEveryMode) {
    constexpr u32 kNowhere = 0xFFFF0000, kSize = 0x100;
    for (const TableBoard& board : kTableBoards) {
        Scenario scenario{board.keys};
        for (const char* name : {"f", board.default_file})
            scenario.write_file(name, filled(bios, family_of(board), kSize));
        place_on_board(scenario, board, 2, bios, kNowhere);
        for (const Naming& naming : namings(board)) {
            SCOPED_TRACE(board.keys + (naming.arguments.empty() ? "prompted" : naming.arguments.front()));
            scenario.run(upgrade::main, naming.arguments, [&](User& user) {
                if (!user.exit_status()) user.type(naming.typed);
                expect_refused_before_storing(user, past_the_end(bios, kSize, kNowhere));
            });
        }
        for (const u32 offset : {bound_of(board) - kSize / 2, bound_of(board), 0xFFFFFFFF}) {
            place_on_board(scenario, board, 2, bios, offset);
            scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_refused_before_storing(user, past_the_end(bios, kSize, offset));
            });
        }

        // Neither the BIOS in front of firmware nor the first half of an I2O image is stored alone.
        scenario.write_file("f", record(bios_and_firmware, family_of(board), kNew,
                                        contents(bios_and_firmware, 0x40000, kNew)));
        place_on_board(scenario, board, 1, firmware, bound_of(board) - 0x1000);
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_refused_before_storing(user, past_the_end(firmware, 0x38000, bound_of(board) - 0x1000));
        });
        place_on_board(scenario, board, 1, 0, board.flash - 0x1000);  // no place for firmware at all
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_refused_before_storing(user,
                                          "Controller#0 has no place in its flash for an image of type 2\n");
        });
        scenario.write_file("f", filled(i2o, family_of(board), 0x80000));
        place_on_board(scenario, board, 3, i2o, bound_of(board) - 0x40000);
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_refused_before_storing(user, past_the_end(i2o, 0x80000, bound_of(board) - 0x40000));
        });

        // In the stead of the boot block, which lies at the end of a memory board's flash. A board in
        // recovery keeps it there all the same, and any other spares it when it programs, as no boot block
        // can be stored without a place in the table.
        const bool bridge = board.table == kBridgeTable;
        const u32 boot_block = bridge ? 0x10000 : board.flash - 0x4000;
        for (const u32 place : {board.flash - kSize, boot_block}) {
            Scenario fresh{board.keys};
            fresh.write_file("f", filled(bios, family_of(board), kSize));
            place_on_board(fresh, board, 0, bios, place);
            fresh.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                if (!bridge || place == boot_block)
                    return expect_refused_before_storing(
                        user,
                        text("An image of type 3 of 0x100 bytes at 0x%x lies over the one of type 1 at 0x%x",
                             place, boot_block));
                expect_success(user);
                EXPECT_EQ(flash_of(user).substr(place, kSize), contents(bios, kSize, kNew));
            });
        }
    }
}

TEST(Components, OnABoardInRecoveryReachAsFarAsTheLargestFlashOfItsKind) {
    const TableBoard& board = kLargeChipInRecovery;
    const std::string code = contents(firmware, 0x38000, kNew);
    for (const Naming& naming : namings(board)) {
        SCOPED_TRACE(naming.arguments.empty() ? "prompted" : naming.arguments.front());
        Scenario scenario{board.keys};
        for (const char* name : {"f", board.default_file})
            scenario.write_file(name, record(firmware, 0x10, kNew, code));
        scenario.run(upgrade::main, naming.arguments, [&](User& user) {
            user.type(naming.typed);
            program_and_expect(user, 0xF9C00, {{0xB0000, code}});
        });
        scenario.run(upgrade::main, {"-qsilent", "-d"}, [](User& user) {
            expect_end(user, 0, "#0 : PCI - 2 channel QEL470PH. Firmware version V6.01-B-7");
        });
    }

    Scenario scenario{board.keys};
    place_on_board(scenario, board, 1, firmware, 0xF0000);
    refuse_in_every_mode(scenario, board, record(firmware, 0x10, kNew, code),
                         past_the_end(firmware, 0x38000, 0xF0000));
}

TEST(Components, LargerOrSmallerThanTheirPlaceAreRefusedInWordsInEveryMode) {
    const char* const larger =
        "An image of type %d of 0x%x bytes is larger than its place of 0x%x bytes in the flash of "
        "Controller#0\n";
    const char* const short_of =
        "An image of type %d of 0x%x bytes falls short of the 0x%x bytes of its place in the flash of "
        "Controller#0\n";
    for (const TableBoard& board : kTableBoards) {
        const bool bridge = board.table == kBridgeTable;
        const u16 family = family_of(board);
        const u32 code = bridge ? 0x40000 : 0x38000, rom = bridge ? 0xFC00 : 0x8000,
                  boot = bridge ? 0x10000 : 0x4000;
        const struct {
            std::string file, reason;
        } cases[] = {
            {filled(firmware, family, code + 1), text(larger, firmware, code + 1, code)},
            {filled(bios, family, rom + 1), text(larger, bios, rom + 1, rom)},
            {filled(boot_block, family, boot + 1), text(larger, boot_block, boot + 1, boot)},
            {filled(bios_and_firmware, family, 0x40001), text(larger, bios_and_firmware, 0x40001, 0x40000)},
            {record(9, family, kNew, std::string(0x40001, 'x')), text(larger, 9, 0x40001, 0x40000)},
            {filled(bios_and_firmware, family, 0x3FFFF), text(short_of, bios_and_firmware, 0x3FFFF, 0x40000)},
            {record(bios_and_firmware, family, kNew, std::string(0x37FFF, 'x')),
             text(short_of, bios_and_firmware, 0x37FFF, 0x38000)},
            {filled(i2o, family, 0x7FFFF), text(short_of, i2o, 0x7FFFF, 0x80000)},
        };
        Scenario scenario{board.keys};
        refuse_in_every_mode(scenario, board, cases[0].file, cases[0].reason);
        for (const auto& c : cases) {
            SCOPED_TRACE(board.keys + c.reason);
            scenario.write_file("f", c.file);
            scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_refused_before_storing(user,
                                              c.reason + "\n\nERROR ! Failed to program Controller#0.\n");
            });
        }
    }
}

// Where the board's own table has its boot block, firmware and BIOS, in that order.
std::array<Place, 3> own_places(const TableBoard& board) {
    if (board.table == kBridgeTable)
        return {{{boot_block, 0x10000, 0x10000}, {firmware, 0x40000, 0x40000}, {bios, 0, 0xFC00}}};
    const u32 base = base_of(board);
    return {{{boot_block, base + 0x7C000, 0x4000},
             {firmware, base + 0x30000, 0x38000},
             {bios, base + 0x28000, 0x8000}}};
}

std::string whole_flash_with(const TableBoard& board, const std::vector<Place>& places) {
    std::string file = contents(bcu, board.file_size, kNew);
    overwrite(file, board.table, table_of(places));
    return file;
}

TEST(WholeFlash, WhoseTablePlacesAComponentOverAnotherOrItselfIsRefusedInEveryMode) {
    for (const TableBoard& board : kTableBoards) {
        const auto [boot, code, rom] = own_places(board);
        const u32 table = table_place(board);
        const char* const over_another =
            "places an image of type %d at 0x%x over one of type %d at 0x%x in the flash of Controller#0\n";
        const char* const over_table =
            "places an image of type 3 at 0x%x over the table itself in the flash of "
            "Controller#0\n";
        const struct {
            std::vector<Place> places;
            std::string reason;
        } cases[] = {
            {{boot, {firmware, rom.offset + 0x4000, 0x1000}, rom},
             text(over_another, firmware, rom.offset + 0x4000, bios, rom.offset)},
            {{boot, code, {bios, boot.offset + 0x2000, 0x100}},
             text(over_another, boot_block, boot.offset, bios, boot.offset + 0x2000)},
            {{boot, code, {bios, code.offset, 0}},
             text(over_another, firmware, code.offset, bios, code.offset)},
            {{boot, code, {bios, table + 0x100, 0x100}}, text(over_table, table + 0x100)},
            {{boot, code, {bios, table - 0x100, 0x200}}, text(over_table, table - 0x100)},
        };
        Scenario scenario{board.keys};
        refuse_in_every_mode(scenario, board, whole_flash_with(board, cases[0].places), cases[0].reason);
        for (const auto& c : cases) {
            SCOPED_TRACE(board.keys + c.reason);
            scenario.write_file("f", whole_flash_with(board, c.places));
            scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_end(user, 2, "The table in f " + c.reason);
                EXPECT_TRUE(user.commands(0x21).empty() && flash_untouched(user));
            });
        }
    }
}

TEST(WholeFlash, ForABoardInRecoveryIsJudgedWithTheBootBlockThatItKeepsWhetherTheFileListsOneOrNot) {
    for (const TableBoard& board : kTableBoards) {
        if (board.keys.find("0x11") == std::string::npos && board.keys.find("0x21") == std::string::npos)
            continue;
        const auto [boot, code, rom] = own_places(board);
        const std::string over_boot_block = text(
            "places an image of type 2 at 0x%x over one of type 1 at 0x%x in the flash of Controller#0\n",
            boot.offset, boot.offset);
        const std::string unsound = whole_flash_with(board, {{firmware, boot.offset, boot.size}, rom});
        Scenario scenario{board.keys};
        refuse_in_every_mode(scenario, board, unsound, over_boot_block);

        // Where its own table lists no boot block either, it keeps one where the flash map puts it, and
        // takes no component there.
        place_on_board(scenario, board, 0, 0, 0);
        scenario.write_file("f", unsound);
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_refused_before_storing(user, "The table in f " + over_boot_block);
        });
        place_on_board(scenario, board, 0, bios, boot.offset);
        refuse_in_every_mode(
            scenario, board, filled(bios, family_of(board), 0x100),
            text(
                "An image of type 3 of 0x100 bytes at 0x%x lies over the one of type 1 at 0x%x in the flash of "
                "Controller#0\n",
                boot.offset, boot.offset));

        // A table that lists no boot block and leaves its place alone is taken, as it was.
        scenario.before_start = nullptr;
        const std::string sound = whole_flash_with(board, {code, rom});
        scenario.write_file("f", sound);
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_success(user);
            expect_end(user, 0, "BootBlock record not found in the Image.\nUpdateFlashDate failed\n");
            const u32 base = base_of(board);
            EXPECT_EQ(flash_of(user).substr(code.offset, code.size),
                      sound.substr(code.offset - base, code.size));
            EXPECT_NE(flash_of(user).substr(boot.offset, boot.size),
                      sound.substr(boot.offset - base, boot.size));
        });
    }
}

// A memory board in recovery does not report its chip; only the places in its own table show it.
TEST(WholeFlash, ForAMemoryBoardInRecoveryWhoseTableDoesNotShowWhereItKeepsItsFlashIsRefusedInEveryMode) {
    const TableBoard& board = kLargeChipInRecovery;
    const auto with_table = [](std::size_t count, u32 firmware_place) {
        return [=](sim::Machine& machine) {
            const auto table =
                std::span{machine.controllers[0].flash.contents()}.subspan(0x80000 + kMemoryBoardTable);
            table[10] = static_cast<u8>(count);
            sim::put_le(table, descriptor(1), 4, firmware_place);
        };
    };
    const std::string whole = whole_flash(0x80000, kMemoryBoardTable);
    const std::string reason =
        "Controller#0 does not show in its table where it keeps its flash; the image of a whole flash is not "
        "stored\n";
    Scenario scenario{board.keys};
    scenario.before_start = with_table(5, 0x30000);  // its firmware in the bottom half, the rest on top
    refuse_in_every_mode(scenario, board, whole, reason);

    // A component goes where that table puts it, but not where the table might lie.
    for (const u32 table : {kMemoryBoardTable, 0x80000 + kMemoryBoardTable}) {
        place_on_board(scenario, board, 2, bios, table + 0x100);
        const auto bios_over_table = scenario.before_start;
        scenario.before_start = [=](sim::Machine& machine) {
            bios_over_table(machine);
            with_table(5, 0x30000)(machine);
        };
        refuse_in_every_mode(
            scenario, board, filled(bios, 0x10, 0x100),
            text("An image of type 3 of 0x100 bytes at 0x%x lies over the descriptor table in the flash of "
                 "Controller#0\n",
                 table + 0x100));
    }
    scenario.before_start = with_table(5, 0x30000);
    scenario.write_file("f", filled(firmware, 0x10, 0x38000));
    scenario.run(upgrade::main, {"-qsilent", "f"}, [](User& user) {
        expect_success(user);
        EXPECT_EQ(flash_of(user).substr(0x30000, 0x38000), contents(firmware, 0x38000, kNew));
    });
}

// The places of the board's own table, as an earlier upgrade may have left them.
void describe_on_board(Scenario& scenario, const TableBoard& board,
                       const std::vector<std::pair<std::size_t, Place>>& places) {
    scenario.before_start = [=](sim::Machine& machine) {
        const auto table = std::span{machine.controllers[0].flash.contents()}.subspan(table_place(board));
        for (const auto& [index, place] : places) {
            sim::put_le(table, descriptor(index), 4, place.offset);
            sim::put_le(table, descriptor(index) + 4, 4, place.size);
            table[descriptor(index) + 8] = place.type;
        }
    };
}

bool in_recovery(const TableBoard& board) {
    return board.keys.find("0x11") != std::string::npos || board.keys.find("0x21") != std::string::npos;
}

// The machine of the board with these keys added to its table.
std::string with_keys(const TableBoard& board, const std::string& keys) {
    std::string machine = board.keys;
    return machine.insert(machine.rfind(" }]"), keys);
}

constexpr const char* kFixUpRefused = ", fault = [{ opcode = 0x2B, nth = 2, status = 2 }]";

// The fixed area of the board's flash map, which no component takes; on a memory board, the part of it in
// front of the boot block.
Place fixed_area(const TableBoard& board) {
    if (board.table == kBridgeTable) return {15, 0x20000, 0x10000};
    return {15, base_of(board) + 0x7A000, 0x2000};
}

struct BootBlockState {
    const char* name;
    Place place;  // of the first descriptor of the board's table, where the boot block is put at first
};

// All that the board's own table may say of the boot block.
std::vector<BootBlockState> boot_block_states(const TableBoard& board) {
    const Place boot = own_places(board)[0];
    return {{"at its place", boot},
            {"elsewhere", {boot_block, fixed_area(board).offset, fixed_area(board).size}},
            {"with size 0", {boot_block, boot.offset, 0}},
            {"not at all", {0, 0, 0}}};
}

// The boot block that a whole-flash table lists may lie on the place that stays only all of it: else that
// table would list a boot block made of the image's bytes and of the one that stays.
TEST(WholeFlash, ForABoardInRecoveryListsItsBootBlockWhollyOnThePlaceThatStaysOrClearOfIt) {
    for (const TableBoard& board : kTableBoards) {
        if (!in_recovery(board)) continue;
        const auto [boot, code, rom] = own_places(board);
        const Place fixed = fixed_area(board);
        // Clear of the table in front of a bridge's boot block, and of the end of a memory board's flash.
        const u32 straddling = board.table == kBridgeTable ? boot.offset + 0x100 : boot.offset - 0x100;
        Scenario scenario{board.keys};
        scenario.write_file("f", whole_flash_with(board, {{boot_block, straddling, boot.size}, code, rom}));
        scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
            expect_refused_before_storing(
                user,
                text("The table in f places an image of type 1 at 0x%x over one of type 1 at 0x%x in the "
                     "flash of Controller#0\n",
                     straddling, boot.offset));
        });
        for (const Place& listed : {Place{boot_block, boot.offset + 0x80, boot.size - 0x80},
                                    Place{boot_block, fixed.offset, fixed.size}}) {
            Scenario fresh{board.keys};
            fresh.write_file("f", whole_flash_with(board, {listed, code, rom}));
            fresh.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_success(user);
                EXPECT_FALSE(user.printed("UpdateFlashDate failed"));
            });
        }
    }
}

// A memory board in recovery whose table shows no place, as it lists nothing at a place of the flash map or
// cannot be read, is taken for the usual chip of 512 KB: its image goes to the start of the flash, which
// recovers that chip. A board with the larger chip stays in recovery.
TEST(WholeFlash, ForAMemoryBoardInRecoveryWhoseTableShowsNoPlaceGoesToTheStartOfTheFlash) {
    const TableBoard board{
        one_board("pci-memory", ", device_id = 0x11"), "-v4", "fwph.4", 0x80000, 0x80000, kMemoryBoardTable};
    std::string nothing = contents(bcu, 0x80000, kNew);
    overwrite(nothing, kMemoryBoardTable, table_of({}));
    overwrite(nothing, 0x30000, std::string(0x38000, '\xFF'));  // and no firmware
    const std::string whole = whole_flash(0x80000, kMemoryBoardTable);
    const std::vector<Piece> all_but_the_boot_block{{0, whole.substr(0, 0x7C000)}};
    for (const Naming& naming : namings(board)) {
        SCOPED_TRACE(naming.arguments.empty() ? "prompted" : naming.arguments.front());
        Scenario scenario{board.keys};
        scenario.write_file("nothing", nothing);
        scenario.run(upgrade::main, {"-qsilent", "nothing"}, expect_success);
        scenario.run(upgrade::main, {"-qsilent", "-d"},
                     [](User& user) { expect_end(user, 0, "Controller #0 : PCI (Flash Memory Corrupted)"); });
        for (const char* name : {"f", board.default_file}) scenario.write_file(name, whole);
        scenario.run(upgrade::main, naming.arguments, [&](User& user) {
            user.type(naming.typed);
            program_and_expect(user, kMemoryBoardTable, all_but_the_boot_block);
        });
        expect_display(scenario, {"Firmware Version: 7.03-0-0\nFirmware   : Ver 7.03"});
    }

    Scenario unreadable{board.keys};
    unreadable.before_start = [](sim::Machine& machine) {
        const auto table = std::span{machine.controllers[0].flash.contents()}.subspan(kMemoryBoardTable);
        table[0] = 0;  // no signature, so what follows means nothing
        sim::put_le(table, descriptor(1), 4, 0x80000 + 0x30000);  // such as firmware in a top half
    };
    unreadable.write_file("f", whole);
    unreadable.run(upgrade::main, {"f"},
                   [&](User& user) { program_and_expect(user, kMemoryBoardTable, all_but_the_boot_block); });
    unreadable.before_start = nullptr;
    expect_display(unreadable, {"Firmware Version: 7.03-0-0\nFirmware   : Ver 7.03"});

    Scenario larger{kLargeChipInRecovery.keys};
    larger.before_start = [](sim::Machine& machine) {
        machine.controllers[0].flash.contents()[0x80000 + kMemoryBoardTable + 10] = 0;  // it lists nothing
    };
    larger.write_file("f", whole);
    larger.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
        expect_success(user);
        EXPECT_TRUE(same_bytes(flash_of(user).substr(0, 0x80000), whole));
    });
    larger.run(upgrade::main, {"-qsilent", "-d"},
               [](User& user) { expect_end(user, 0, "Controller #0 : PCI (Flash Memory Corrupted)"); });
}

// The table that comes with a whole-flash image becomes the board's as it is written where the date fix-up
// fails, and with the boot block that the board's table lists where it succeeds.
TEST(WholeFlash, ForABoardInRecoveryMustBeSoundAsItsTableIsWrittenAndWithTheBootBlockThatTheBoardKeeps) {
    const char* const over =
        "The table in f places an image of type %d at 0x%x over one of type %d at 0x%x in the flash of "
        "Controller#0\n";
    for (const TableBoard& board : kTableBoards) {
        if (!in_recovery(board)) continue;
        const auto [boot, code, rom] = own_places(board);
        const Place fixed = fixed_area(board);
        for (const BootBlockState& state : boot_block_states(board)) {
            const struct {
                const char* name;
                std::vector<Place> places;
                std::string reason;  // none if sound
            } files[] = {
                {"its boot block over its firmware",
                 {{boot_block, code.offset, boot.size}, code, rom},
                 text(over, boot_block, code.offset, firmware, code.offset)},
                // The board keeps its boot block where the program command spares it, also where its table
                // lists it here, so the fix-up describes it there.
                {"diagnostics in the fixed area, where the board's table may list its boot block",
                 {boot, code, rom, {diagnostics, fixed.offset, 0x100}},
                 ""},
                {"a BIOS where the boot block stays",
                 {code, {bios, boot.offset + 0x80, 0x100}},
                 text(over, bios, boot.offset + 0x80, boot_block, boot.offset)},
                {"sound", {boot, code, rom}, ""},
            };
            for (const char* fix_up : {"", kFixUpRefused}) {
                for (const auto& file : files) {
                    SCOPED_TRACE(board.keys + state.name + fix_up + file.name);
                    Scenario scenario{with_keys(board, fix_up)};
                    describe_on_board(scenario, board, {{0, state.place}});
                    const std::string bytes = whole_flash_with(board, file.places);
                    scenario.write_file("f", bytes);
                    scenario.run(upgrade::main, {"f"}, [&](User& user) {
                        if (!file.reason.empty()) return expect_refused_before_storing(user, file.reason);
                        // All but the boot block's place in the flash map, which the board keeps.
                        const u32 base = base_of(board), spared = boot.offset - base;
                        program_and_expect(user, base + board.table,
                                           {{base, bytes.substr(0, spared)},
                                            {boot.offset + boot.size, bytes.substr(spared + boot.size)}});
                        EXPECT_EQ(user.printed("UpdateFlashDate failed\n"),
                                  *fix_up || state.place.type != boot_block);
                    });
                }
            }
        }
    }
}

// The story of a blank bridge filled with a table that lists no boot block, which leaves it in recovery.
TEST(WholeFlash, WhoseBootBlockLiesOverItsFirmwareIsRefusedByABridgeLeftInRecoveryByATableWithoutOne) {
    const TableBoard board{one_board("bridge-blank"), "-v4", "Unknown.4", 0x100000, 0x100000, kBridgeTable};
    const auto [boot, code, rom] = own_places(board);
    Scenario scenario{board.keys};
    scenario.write_file("blank", record(boot_block, 0x20, kNew, contents(boot_block, 0x10000, kNew)) +
                                     record(14, 0x20, kNew, table_of({code, rom})));
    scenario.run(upgrade::main, {"-qsilent", "-c0=blank"}, programmed);
    refuse_in_every_mode(
        scenario, board, whole_flash_with(board, {{boot_block, code.offset, boot.size}, code, rom}),
        text("places an image of type 1 at 0x%x over one of type 2 at 0x%x in the flash of Controller#0\n",
             code.offset, code.offset),
        true);
}

// Unless a run programs a boot block, the program command keeps the flash map's place of it as the flash
// holds it, whatever the board's table says of the boot block, so no other component may go there.
TEST(Components, NothingButABootBlockGoesWhereTheProgramCommandSparesOne) {
    for (const TableBoard& board : kTableBoards) {
        const auto [boot, code, rom] = own_places(board);
        const Place fixed = fixed_area(board);
        const Place spared_bios{bios, boot.offset + 0x80, 0};
        const std::string data = contents(bios, 0x100, kNew);
        for (const BootBlockState& state : boot_block_states(board)) {
            Scenario scenario{board.keys};
            describe_on_board(scenario, board, {{0, state.place}, {2, spared_bios}});
            refuse_in_every_mode(
                scenario, board, record(bios, family_of(board), kNew, data),
                text("An image of type 3 of 0x100 bytes at 0x%x lies over the one of type 1 at 0x%x in the "
                     "flash of Controller#0\n",
                     spared_bios.offset, boot.offset));
            if (in_recovery(board) || std::string_view{state.name} != "elsewhere") continue;

            // A run that stores a boot block programs it, and what lies there with it.
            const std::string boot_data = contents(boot_block, fixed.size, kNew);
            const std::string boot_record = record(boot_block, family_of(board), kNew, boot_data),
                              bios_record = record(bios, family_of(board), kNew, data);
            for (const std::string& file : {boot_record + bios_record, bios_record + boot_record}) {
                scenario.write_file("f", file);
                scenario.run(upgrade::main, {"f"}, [&](User& user) {
                    program_and_expect(user, table_place(board),
                                       {{fixed.offset, boot_data}, {spared_bios.offset, data}});
                });
            }
        }
    }
}

// An image of the whole flash moved the boot block in the table of a working board, or a blank board was
// given a boot block alone and left in recovery with a boot block of no size.
TEST(Components, StoriesInWhichTheBoardsTableMovedTheBootBlockKeepItsPlaceInTheFlashMapFree) {
    const char* const over =
        "An image of type %d of 0x%x bytes at 0x%x lies over the one of type 1 at 0x%x in the flash of "
        "Controller#0\n";
    const TableBoard memory{one_board("pci-memory"), "-v7", "fwph.7", 0x80000, 0x80000, kMemoryBoardTable},
        bridge{one_board("bridge"), "-v7", "Unknown.7", 0x100000, 0x100000, kBridgeTable},
        blank{one_board("bridge-blank"), "-v4", "Unknown.4", 0x100000, 0x100000, kBridgeTable};
    const struct {
        const TableBoard& board;
        std::string first;  // programmed by -c
        std::string then, reason;
    } stories[] = {
        {memory,
         whole_flash_with(
             memory, {{boot_block, 0x7A000, 0x2000}, {bios, 0x7C000, 0x4000}, {firmware, 0x30000, 0x38000}}),
         record(bios, 0x10, {1, 20}, contents(bios, 0x4000, {1, 20})),
         text(over, bios, 0x4000, 0x7C000, 0x7C000)},
        {bridge,
         whole_flash_with(
             bridge,
             {{boot_block, 0x20000, 0x10000}, {diagnostics, 0x10000, 0x10000}, {firmware, 0x40000, 0x40000}}),
         filled(diagnostics, 0x20, 0x100), text(over, diagnostics, 0x100, 0x10000, 0x10000)},
        {blank, filled(boot_block, 0x20, 0x10000),
         whole_flash_with(blank, {{firmware, 0x40000, 0x40000}, {diagnostics, 0x18000, 0x8000}}),
         "places an image of type 5 at 0x18000 over one of type 1 at 0x10000 in the flash of Controller#0\n"},
    };
    for (const auto& story : stories) {
        Scenario scenario{story.board.keys};
        scenario.write_file("first", story.first);
        scenario.run(upgrade::main, {"-qsilent", "-c0=first"}, programmed);
        refuse_in_every_mode(scenario, story.board, story.then, story.reason, true);
    }
}

TEST(WholeFlash, WhoseUnusedDescriptorsLieInsideComponentsIsTakenAndEachComponentUpgradesAfterIt) {
    for (const TableBoard& board : kTableBoards) {
        SCOPED_TRACE(board.keys);
        const auto [boot, code, rom] = own_places(board);
        const std::vector<Place> places{
            boot, code, rom, {0, rom.offset + 0x2000, 0}, {0, code.offset + 0x100, 0xFFFFFFFF}};
        Scenario scenario{board.keys};
        scenario.write_file("f", whole_flash_with(board, places));
        scenario.run(upgrade::main, {"-qsilent", "f"}, expect_success);
        for (const Place& place : own_places(board)) {
            const std::string data = contents(static_cast<Type>(place.type), place.size, kNew);
            scenario.write_file("f", record(place.type, family_of(board), kNew, data));
            scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_success(user);
                if (user.printed("Not programming the BootBlock")) return;
                EXPECT_EQ(flash_of(user).substr(place.offset, data.size()), data) << int{place.type};
            });
        }
    }
}

TEST(Components, ThatWouldLieOverAnotherOrTheTableAreRefusedInEveryModeWhileUnusedPlacesAreNoHindrance) {
    for (const TableBoard& board : kTableBoards) {
        const auto [boot, code, rom] = own_places(board);
        const u32 table = table_place(board);
        const char* const over_another =
            "An image of type %d of 0x100 bytes at 0x%x lies over the one of type %d at 0x%x in the flash of "
            "Controller#0\n";
        const struct {
            std::size_t index;
            Type type;
            u32 place;
            std::string reason;
        } cases[] = {
            {1, firmware, rom.offset + 0x4000,
             text(over_another, firmware, rom.offset + 0x4000, bios, rom.offset)},
            {2, bios, boot.offset + 0x2000,
             text(over_another, bios, boot.offset + 0x2000, boot_block, boot.offset)},
            {2, bios, code.offset, text(over_another, bios, code.offset, firmware, code.offset)},
            {2, bios, boot.offset - 0x80,
             text(over_another, bios, boot.offset - 0x80, boot_block, boot.offset)},
            {2, bios, table + 0x100,
             text("An image of type 3 of 0x100 bytes at 0x%x lies over the descriptor table in the flash of "
                  "Controller#0\n",
                  table + 0x100)},
        };
        Scenario scenario{board.keys};
        for (const auto& c : cases) {
            place_on_board(scenario, board, c.index, c.type, c.place);
            refuse_in_every_mode(scenario, board, filled(c.type, family_of(board), 0x100), c.reason);
        }

        // A descriptor that nothing is stored under, with its place inside the BIOS.
        place_on_board(scenario, board, 3, 0, rom.offset + 0x2000);
        for (const Place& place : {rom, code}) {
            const std::string data = contents(static_cast<Type>(place.type), place.size, kNew);
            scenario.write_file("f", record(place.type, family_of(board), kNew, data));
            scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
                expect_success(user);
                EXPECT_EQ(flash_of(user).substr(place.offset, data.size()), data);
            });
        }
    }
}

TEST(Display, KeepsWithinADamagedTableAndGoesOnAfterABadOne) {
    Scenario scenario{"controller = [{ attach = 'bridge' }, { attach = 'bridge' }, { attach = 'mca' }]"};
    scenario.before_start = [](sim::Machine& machine) {
        machine.controllers[0].flash.contents()[kBridgeTable] = 0;
        const auto table = std::span{machine.controllers[1].flash.contents()}.subspan(kBridgeTable);
        table[10] = 200;
        table[descriptor(0) + 16] = 12;
        sim::put_le(table, descriptor(3) + 22, 2, 1899);
    };
    scenario.run(upgrade::main, {"-D", "-c0=never"}, [](User& user) {
        user.type("ab");
        expect_end(user, 1, "Signature Mismatch in the Flash Desc Area\nPress any key to continue...a\n");
        expect_end(user, 1, "Boot Block : Ver 1.00-0-01 Released on ??? 09 1998");
        EXPECT_FALSE(user.printed("BCU        :"));
        EXPECT_TRUE(user.output().ends_with("controller: 2, Firmware Version: 2.42\n"));
    });
}

TEST(Display, ThePartNumberIsSigned) {
    Scenario scenario;
    scenario.before_start = [](sim::Machine& machine) {
        sim::put_le(machine.controllers[0].flash.contents(), kMemoryBoardTable + 20, 4, 0xFFFFFFFE);
    };
    expect_display(scenario, {"Mfg Part Number: D    -2-16E-A1\n"});
}

TEST(Display, EndsAsAFailureWhenTheBlockMoveFailsAndNoKeyComes) {
    Scenario scenario{one_board("pci-memory") + "pc = { mode = 'v86', block_move_fails = true }"};
    scenario.run(upgrade::main, {"-d"}, [](User& user) {
        user.end_input();
        expect_end(user, kHaltedAfterFailure, "(Copy extended memory) failed.");
        EXPECT_TRUE(user.halted());
        EXPECT_FALSE(user.printed("failed.\r\n"));
    });
}

TEST(I2oBit, IsSetShownAndCleared) {
    Scenario scenario{"controller = [{ attach = 'pci-memory' }, { attach = 'bridge' }]"};
    const std::pair<const char*, const char*> steps[] = {
        {"1=ON", "Accessing I2O bit for Controller 1\nTrying to set I2O bit for the controller 1\n"},
        {"AllCtl=show",
         "disabled for Controller 0\nAccessing I2O bit for Controller 1\nI2O Bit is enabled for"},
        {"1=off", "Trying to clear I2O bit for the controller 1\n"},
        {"1=show", "I2O Bit is disabled for Controller 1\n"},
    };
    for (const auto& step : steps)
        scenario.run(upgrade::main, {"-i", step.first},
                     [&](User& user) { expect_end(user, 0, step.second); });
    expect_display(scenario, {"Manufactured on Apr 20 1998.", "Manufactured on Dec 03 1998."});
}

TEST(I2oBit, EveryFailureExitsWithOne) {
    Scenario scenario{R"(controller = [{ attach = "eisa" }, { attach = "pci-memory", device_id = 0x11 },
                                       { attach = "bridge", fault = [{ opcode = 0x2B, nth = 5, status = 2 }] }])"};
    const std::pair<const char*, const char*> cases[] = {
        {"allctl=on", "not available for Controller 0\nController 0 : I2O bit could not be accessed.\n"},
        {"1=show", "I2O support not available for Controller 1\n"},
        {"2", "Usage qel470fl -i<ctrl>=<on|off|show>\nController 2 : I2O bit could not be accessed.\n"},
        {"2=on", "controller 2\nController 2 : I2O bit could not be accessed.\n"},
        {"3=on", "Usage qel470fl"},
    };
    for (const auto& c : cases) {
        scenario.run(upgrade::main, {"-i", c.first}, [&](User& user) {
            expect_end(user, 1, c.second);
            EXPECT_TRUE(flash_untouched(user, 2));
        });
    }
}

}  // namespace
