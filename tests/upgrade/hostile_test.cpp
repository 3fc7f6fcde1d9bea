// Damaged image files. Each is either refused in words, with the flash unchanged, or flashed as it stands.
#include <map>
#include <random>

#include "tests/upgrade/flashing.h"

namespace {

// Each test tries seeds 1 to 24. The last check in try_damaged_files needs enough of them for both
// a refusal and a flash to turn up.
constexpr u32 kSeeds = 24;
// Byte offsets in the header that opens a record. The size field takes 4 bytes from 8 and counts
// the header too; the device ID takes 2 bytes from 88, hence the end at 90.
constexpr std::size_t kHeaderSize = 512, kSizeField = 8, kTypeField = 13, kDeviceIdField = 88,
                      kFieldsEnd = 90;
constexpr Version kVersion{2, 50};

std::span<u8> bytes_in(std::string& file) { return {reinterpret_cast<u8*>(file.data()), file.size()}; }

// The damage ---------------------------------------------------------------------------------------

class Vandal {
public:
    explicit Vandal(u32 seed) : random_{seed} {}

    // One or two hits are dealt, and both may land on the same record. The list must not be empty,
    // since below divides by its length.
    std::string damage(std::vector<std::string> records) {
        for (u32 count = 1 + below(2); count > 0; --count) damage_record(records[below(records.size())]);
        std::string file;
        for (const std::string& record : records) file += record;
        return file;
    }

private:
    u32 below(std::size_t limit) { return random_() % limit; }
    std::size_t one_of(std::initializer_list<std::size_t> values) {
        return values.begin()[below(values.size())];
    }

    void damage_record(std::string& record) {
        const std::size_t size = record.size();
        // An earlier hit may have cut the record below its header, and the offsets and size - 1
        // below need a full one.
        if (size < kHeaderSize) return;
        const auto state_size = [&](std::size_t value) {
            sim::put_le(bytes_in(record), kSizeField, 4, value);
        };
        switch (below(7)) {
            case 0: record[below(kSizeField + 4)] ^= static_cast<char>(1 << below(8)); break;
            // This may draw the value that is already there, so a file can come out whole.
            case 1: record[below(kFieldsEnd)] = static_cast<char>(below(256)); break;
            case 2: record[kTypeField] = static_cast<char>(below(17)); break;
            // Only the stated size changes here. 511 to 513 straddle the bare header, and -size
            // adds up to 0 with the true size in 32 bits.
            case 3: state_size(one_of({0, 511, 512, 513, size - 1, size + 1, 1u << 31, -size, ~0u})); break;
            // Cut to 13 bytes, a record just lacks its type byte; cut to 14, it just has it.
            case 4: record.resize(one_of({1, 13, 14, 511, 512, size - 1, below(size)})); break;
            // Taken from offset 0, a tail of 9 bytes or more starts with a signature like a
            // further record; taken from offset 1, it does not.
            case 5: record += record.substr(one_of({0, 1}), one_of({1, 9, 512, 513})); break;
            default:
                // Most of these are one byte more than a place in apply_records holds, such as
                // 0xFC01 for bios, and 0x1FFFF is one less than apply_image wants. The size field
                // is made to agree, so only the fit is wrong.
                record.resize(kHeaderSize + one_of({0, 1, 0xFC01, 0x10001, 0x1FFFF, 0x28001, 0x40001}), 'x');
                state_size(record.size());
        }
    }

    std::mt19937 random_;
};

// What a flash must hold once a file has been accepted ---------------------------------------------

enum class Board { older, newer, blank };

void apply_image(std::string& flash, std::string file) {
    constexpr std::size_t kSize = 0x20000, kConfiguration = 0x1D000;
    ASSERT_TRUE(file.starts_with("TIMGTORZ") && file.size() >= kHeaderSize + kSize);
    ASSERT_EQ(sim::get_le(bytes_in(file), kSizeField, 4), kHeaderSize + kSize);
    ASSERT_EQ(file[kTypeField], bios_and_firmware);
    // Saved before the image goes over it, because the board must keep these bytes. The last 16
    // bytes of the image are not written either, so the flash from 0x1FFF0 on stays as it was.
    const std::string configuration = flash.substr(kConfiguration, 0x1000);
    overwrite(flash, 0, file.substr(kHeaderSize, kSize - 16));
    overwrite(flash, kConfiguration - 1, '\xFF' + configuration);
}

void apply_records(std::string& flash, std::string file, Board board) {
    const std::map<u8, sim::FlashArea> places{
        {bios, {0, 0xFC00}},
        {14, {0xFC00, 0x400}},
        {boot_block, {0x10000, 0x10000}},
        {15, {0x20000, 0x10000}},
        {diagnostics, {0x30000, 0x10000}},
        {firmware, {0x40000, 0x40000}},
        {bcu, {0x80000, 0x28000}},
    };
    while (file.starts_with("TIMGTORZ")) {
        ASSERT_GT(file.size(), kTypeField);
        const u8 type = file[kTypeField];
        // A type outside 1 to 15, or another device ID further down, ends the walk without failing
        // the test; the records applied so far still count.
        if (type < 1 || type > 15) return;
        const std::size_t size = sim::get_le(bytes_in(file), kSizeField, 4);
        ASSERT_TRUE(size >= kHeaderSize && size <= file.size()) << size;
        if (type != bcu && sim::get_le(bytes_in(file), kDeviceIdField, 2) != 0x20) return;

        ASSERT_TRUE(places.contains(type));
        const sim::FlashArea place = places.at(type);
        // On a newer board these two types may be longer than their place, and only the part that
        // fits is expected in the flash.
        const bool may_be_cut = board == Board::newer && (type == bcu || type == diagnostics);
        const std::string data = file.substr(kHeaderSize, size - kHeaderSize);
        ASSERT_TRUE(!data.empty() && (data.size() <= place.size || may_be_cut)) << data.size();
        // The whole place is erased first, so data shorter than it leaves 0xFF behind, not the old
        // bytes.
        if (board == Board::blank) overwrite(flash, place.offset, std::string(place.size, '\xFF'));
        overwrite(flash, place.offset, data.substr(0, place.size));
        file.erase(0, size);
    }
}

// The runs -----------------------------------------------------------------------------------------

void expect_flashed(User& user, Board board, const std::string& file, std::string expected) {
    constexpr std::size_t kTable = 0xFC00, kTableSize = 352;
    expect_success(user);
    EXPECT_FALSE(flash_untouched(user));
    board == Board::older ? apply_image(expected, file) : apply_records(expected, file, board);
    // These 352 bytes are copied from the real flash, which takes them out of the comparison.
    if (board == Board::newer) overwrite(expected, kTable, flash_of(user).substr(kTable, kTableSize));
    EXPECT_TRUE(same_bytes(flash_of(user), expected));
}

void expect_refused(User& user) {
    const auto printed = [&](const char* text) { return user.printed(text); };
    EXPECT_TRUE(std::ranges::any_of(
        std::array{"File I/O Error", "was not Upgraded", "Wrong type of image", "ERROR"}, printed));
    EXPECT_FALSE(printed("successfully") || printed("has been Upgraded"));
    EXPECT_TRUE(flash_untouched(user));
}

void try_damaged_files(Board board, const char* attach, const std::vector<std::string>& records) {
    u32 flashed = 0;
    for (u32 seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string file = Vandal{seed}.damage(records);
        Scenario scenario{one_board(attach)};
        scenario.write_file("f", file);
        std::string before;
        scenario.before_start = [&](sim::Machine& machine) {
            const sim::Bytes& flash = machine.controllers[0].flash.contents();
            before.assign(reinterpret_cast<const char*>(flash.data()), flash.size());
        };
        // Odd seeds go through -c and even ones through the plain file name, except that a blank
        // board is flashed only by its number.
        scenario.run(upgrade::main, {board == Board::blank || seed % 2 ? "-c0=f" : "f"}, [&](User& user) {
            while (!user.exit_status()) user.type("y");
            if (user.exit_status() != 0) return expect_refused(user);
            expect_flashed(user, board, file, before);
            scenario.write_file("flashed", "yes");
        });
        flashed += !scenario.read_file("flashed").empty();
    }
    // If every file were refused, or every one flashed, one of the two checks above would never
    // have run.
    EXPECT_TRUE(flashed > 0 && flashed < kSeeds) << "the damage no longer leads both ways";
}

std::vector<std::string> small_components() {
    std::vector<std::string> records;
    for (const Type type : {boot_block, firmware, bios, bcu, diagnostics})
        records.push_back(record(type, 0x20, kVersion, contents(type, 40, kVersion)));
    return records;
}

TEST(DamagedImages, OnAnOlderBoard) {
    try_damaged_files(
        Board::older, "eisa",
        {record(bios_and_firmware, 0, kVersion, contents(bios_and_firmware, 0x20000, kVersion))});
}

TEST(DamagedImages, OnANewerBoard) { try_damaged_files(Board::newer, "bridge", small_components()); }
TEST(DamagedImages, OnABlankBoard) { try_damaged_files(Board::blank, "bridge-blank", small_components()); }

}  // namespace
