// What a board's flash holds after any upgrade of a board with a descriptor table: after a run that says
// "successfully programmed", every component that the board's table lists lies where this run wrote it or
// where the flash already held it, no two overlap, and nothing but the boot block lies on the place that
// the program command spared. A run that refuses stores nothing.
#include "tests/upgrade/flashing.h"

namespace {

constexpr Version kNew{6, 1, 7, 'B'};
constexpr std::size_t kFirstDescriptor = 32, kDescriptorSize = 64, kCountAt = 10, kTypeAt = 8;
constexpr std::size_t kMaxDescriptors = 5;
constexpr u32 kTableAreaSize = 0x400;  // what the flash map keeps for the table

Place moved(Place place, u32 by) { return {place.type, place.offset + by, place.size}; }

// A board, and where its flash map puts things in the flash that its table describes. `spare` is the fixed
// area beside the boot block, which no component uses; `room` a place clear of every component and larger
// than the boot block's, of no size where the flash has none; `other` is the component that an earlier table
// may have put on the boot block's place, and `record_size` the size of a record of it.
struct Board {
    std::string name, attach, keys;
    u32 base, image_size, table;
    u16 family;
    bool in_recovery;
    Place boot, spare, room, firmware, bios, other;
    u32 record_size;
    bool from_blank = false;  // a blank board given a boot block alone, which has no table in its flash yet
};

Board memory_board(std::string name, std::string keys, u32 base, bool in_recovery) {
    return {std::move(name),
            "pci-memory",
            std::move(keys),
            base,
            0x80000,
            base + 0x79C00,
            0x10,
            in_recovery,
            moved({boot_block, 0x7C000, 0x4000}, base),
            moved({0, 0x7A000, 0x2000}, base),
            {0, 0, base > 0 ? 0x8000u : 0},  // the bottom half of a larger chip
            moved({firmware, 0x30000, 0x38000}, base),
            moved({bios, 0x28000, 0x8000}, base),
            moved({bios, 0x28000, 0x8000}, base),
            0x4000};
}

Board bridge(std::string name, std::string keys, bool in_recovery, bool from_blank = false) {
    return {std::move(name),
            from_blank ? "bridge-blank" : "bridge",
            std::move(keys),
            0,
            0x100000,
            0xFC00,
            0x20,
            in_recovery,
            {boot_block, 0x10000, 0x10000},
            {0, 0x20000, 0x10000},
            {0, 0xB0000, 0x20000},  // behind the BCU
            {firmware, 0x40000, 0x40000},
            {bios, 0, 0xFC00},
            {diagnostics, 0x30000, 0x10000},
            0x8000,
            from_blank};
}

const Board kBoards[] = {
    memory_board("512 KB memory board", "", 0, false),
    memory_board("1 MB memory board", ", flash_size = 0x100000", 0x80000, false),
    memory_board("QEL470PB", ", board_id = 0x03020010", 0, false),
    memory_board("512 KB memory board in recovery", ", device_id = 0x11", 0, true),
    memory_board("1 MB memory board in recovery", ", device_id = 0x11, flash_size = 0x100000", 0x80000, true),
    bridge("bridge", "", false),
    bridge("bridge in recovery", ", device_id = 0x21", true),
    bridge("blank bridge given a boot block", "", true, true),
};

// What the board's own table says of its boot block, and whether it has another component on the boot
// block's place. The board's flash is as it came; only its table differs.
enum class Listed {
    at_its_place,
    elsewhere,
    elsewhere_larger,
    elsewhere_other_on_its_place,
    empty,
    not_at_all,
    other_on_its_place,
    nothing
};
constexpr Listed kListings[] = {Listed::at_its_place,
                                Listed::elsewhere,
                                Listed::elsewhere_larger,
                                Listed::elsewhere_other_on_its_place,
                                Listed::empty,
                                Listed::not_at_all,
                                Listed::other_on_its_place,
                                Listed::nothing};
const char* name_of(Listed listed) {
    constexpr const char* kNames[] = {"its boot block at its place",
                                      "its boot block elsewhere",
                                      "its boot block elsewhere, larger than its place",
                                      "its boot block elsewhere and another component on its place",
                                      "its boot block with size 0",
                                      "no boot block",
                                      "no boot block and another component on its place",
                                      "nothing"};
    return kNames[static_cast<int>(listed)];
}

// Descriptors of the factory's table, in the order of their types.
std::span<u8> descriptor_of(sim::Bytes& flash, const Board& board, u8 type) {
    return std::span{flash}.subspan(board.table + kFirstDescriptor + (type - 1) * kDescriptorSize,
                                    kDescriptorSize);
}

// A blank board given a boot block has no table of its own until a table record gives it one, which lists no
// boot block, or nothing; without one, its firmware starts a table that lists each place as empty.
bool can_list(const Board& board, Listed listed) {
    if (listed == Listed::elsewhere_larger && board.room.size == 0) return false;
    return !board.from_blank || listed == Listed::empty || listed == Listed::not_at_all ||
           listed == Listed::nothing;
}

void list_from_blank(sim::Bytes& flash, const Board& board, Listed listed) {
    std::vector<Place> places;
    if (listed == Listed::not_at_all)
        for (const Place& place : {board.firmware, board.bios, board.other})
            places.push_back({place.type, place.offset, 0});
    if (listed != Listed::empty) std::ranges::copy(table_of(places), &flash[board.table]);
}

void list(sim::Bytes& flash, const Board& board, Listed listed) {
    if (board.from_blank) return list_from_blank(flash, board, listed);
    const auto boot = descriptor_of(flash, board, boot_block),
               other = descriptor_of(flash, board, board.other.type);
    const auto put_boot_at = [&](const Place& place) {
        sim::put_le(boot, 0, 4, place.offset);
        sim::put_le(boot, 4, 4, place.size);
    };
    const auto put_boot_elsewhere = [&] { put_boot_at(board.spare); };
    const auto put_other_on_boot_place = [&] {
        sim::put_le(other, 0, 4, board.boot.offset);
        sim::put_le(other, 4, 4, board.record_size);
    };
    switch (listed) {
        case Listed::at_its_place: break;
        case Listed::elsewhere: put_boot_elsewhere(); break;
        case Listed::elsewhere_larger: put_boot_at(board.room); break;
        case Listed::elsewhere_other_on_its_place:
            put_boot_elsewhere();
            put_other_on_boot_place();
            break;
        case Listed::empty: sim::put_le(boot, 4, 4, 0); break;
        case Listed::not_at_all: std::ranges::fill(boot, 0); break;
        case Listed::other_on_its_place:
            std::ranges::fill(boot, 0);
            put_other_on_boot_place();
            break;
        case Listed::nothing: flash[board.table + kCountAt] = 0; break;
    }
}

// A component that a run is to write: its type and its bytes.
struct Written {
    u8 type;
    std::string bytes;
};

struct Image {
    std::string file;
    std::vector<Written> written;
    std::vector<Place> table;  // what the table of a whole-flash image lists
};

Image record_of(const Board& board, Type type, u32 size) {
    const std::string data = contents(type, size, kNew);
    return {record(type, board.family, kNew, data), {{type, data}}};
}

// An image of the whole flash whose table lists these, each where the board would keep it.
Image whole_flash(const Board& board, const std::vector<Place>& places) {
    std::string file = contents(bcu, board.image_size, kNew);
    overwrite(file, board.table - board.base, table_of(places));
    std::vector<Written> written;
    for (const Place& place : places)
        written.push_back({place.type, file.substr(place.offset - board.base, place.size)});
    return {file, written, places};
}

// What a run is given. Whether a whole flash is sound for a board is judged from its table.
enum class Kind { other_record, firmware_record, boot_block_record, whole_flash };
struct Story {
    const char* name;
    Kind kind;
    std::function<Image(const Board&)> image;
};

// The whole-flash images list the firmware and the BIOS at their places, and on a bridge the diagnostics.
std::vector<Place> with_the_rest(const Board& board, std::vector<Place> places, bool other_moved = false) {
    places.push_back(board.firmware);
    if (!(other_moved && board.other.type == bios)) places.push_back(board.bios);
    if (board.other.type != bios && !other_moved) places.push_back(board.other);
    return places;
}

const Story kStories[] = {
    {"a record of the component that may lie on the boot block's place", Kind::other_record,
     [](const Board& b) { return record_of(b, static_cast<Type>(b.other.type), b.record_size); }},
    {"a firmware record", Kind::firmware_record,
     [](const Board& b) { return record_of(b, firmware, b.firmware.size); }},
    {"a boot block record", Kind::boot_block_record,
     [](const Board& b) { return record_of(b, boot_block, b.boot.size); }},
    {"a whole flash that lists its boot block at its place", Kind::whole_flash,
     [](const Board& b) { return whole_flash(b, with_the_rest(b, {b.boot})); }},
    {"a whole flash that lists its boot block elsewhere", Kind::whole_flash,
     [](const Board& b) {
         return whole_flash(b, with_the_rest(b, {{boot_block, b.spare.offset, b.spare.size}}));
     }},
    {"a whole flash that lists its boot block over its firmware", Kind::whole_flash,
     [](const Board& b) {
         return whole_flash(b, with_the_rest(b, {{boot_block, b.firmware.offset, b.boot.size}}));
     }},
    {"a whole flash that lists its boot block with size 0", Kind::whole_flash,
     [](const Board& b) {
         return whole_flash(b, with_the_rest(b, {{boot_block, b.boot.offset, 0}}));
     }},
    {"a whole flash that lists no boot block", Kind::whole_flash,
     [](const Board& b) { return whole_flash(b, with_the_rest(b, {})); }},
    {"a whole flash that lists its boot block elsewhere and another component on its place",
     Kind::whole_flash,
     [](const Board& b) {
         return whole_flash(b, with_the_rest(b,
                                             {{boot_block, b.spare.offset, b.spare.size},
                                              {b.other.type, b.boot.offset, b.record_size}},
                                             true));
     }},
    {"a whole flash that lists no boot block and another component inside its place", Kind::whole_flash,
     [](const Board& b) {
         return whole_flash(
             b, with_the_rest(b, {{b.other.type, b.boot.offset + b.boot.size / 2, b.boot.size / 2}}, true));
     }},
};

// A descriptor in use in a table in the flash, with what it says of the component: place, versions, dates.
struct Entry {
    Place place;
    std::string said;
};

std::vector<Entry> listed_in(const std::string& flash, u32 table) {
    constexpr std::size_t kSaid = 24;
    const auto bytes = std::span{reinterpret_cast<const u8*>(flash.data()), flash.size()};
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes[table + kCountAt], kMaxDescriptors); ++i) {
        const std::size_t at = table + kFirstDescriptor + i * kDescriptorSize;
        const Place place{bytes[at + kTypeAt], sim::get_le(bytes, at, 4), sim::get_le(bytes, at + 4, 4)};
        if (place.type >= boot_block && place.type <= i2o && place.size > 0)
            entries.push_back({place, flash.substr(at, kSaid)});
    }
    return entries;
}

bool overlap(const Place& one, const Place& other) {
    return u64{one.offset} < u64{other.offset} + other.size && u64{other.offset} < u64{one.offset} + one.size;
}

bool inside(const Place& place, const Place& area) {
    return place.offset >= area.offset && u64{place.offset} + place.size <= u64{area.offset} + area.size;
}

std::string describe(const Place& place) {
    char text[60];
    std::snprintf(text, sizeof text, "type %d at 0x%x of 0x%x bytes", place.type, place.offset, place.size);
    return text;
}

// The invariant over the flash as it was and as the run left it. A component that the table describes as
// it did before may lie where it did; one that it describes anew lies where this run wrote it. The boot
// block that a board keeps is where the program command spares it, whatever the table says of its version.
// A component that the table already listed on the spared place was not put there by this run.
testing::AssertionResult sound_flash(const Board& board, const std::string& before, const std::string& after,
                                     const std::vector<Written>& written, bool boot_block_spared) {
    const std::vector<Entry> earlier = listed_in(before, board.table), now = listed_in(after, board.table);
    std::string faults;
    for (const auto& [place, said] : now) {
        if (u64{place.offset} + place.size > after.size()) {
            faults += describe(place) + " lies outside the flash\n";
            continue;
        }
        const std::string bytes = after.substr(place.offset, place.size);
        const bool wrote = std::ranges::any_of(
            written, [&](const Written& w) { return w.type == place.type && w.bytes == bytes; });
        const bool unchanged = before.substr(place.offset, place.size) == bytes;
        const bool as_before = std::ranges::any_of(earlier, [&](const Entry& e) { return e.said == said; });
        const bool held = unchanged && (as_before || (place.type == boot_block && inside(place, board.boot)));
        if (!wrote && !held)
            faults += describe(place) + " is neither where this run wrote it nor where the flash held it\n";
        if (boot_block_spared && place.type != boot_block && overlap(place, board.boot) && !as_before)
            faults += describe(place) + " lies on the boot block's place, which was spared\n";
    }
    for (std::size_t i = 0; i < now.size(); ++i)
        for (std::size_t j = i + 1; j < now.size(); ++j)
            if (overlap(now[i].place, now[j].place))
                faults += describe(now[i].place) + " overlaps " + describe(now[j].place) + "\n";
    if (faults.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << faults;
}

// Where a board keeps the flash that a whole-flash image fills. A board in recovery does not report its chip,
// and one whose table lists nothing is taken for the usual one, whose flash begins at its start.
u32 flash_kept_from(const Board& board, Listed listed) {
    return board.in_recovery && listed == Listed::nothing ? 0 : board.base;
}

// Whether the table of a whole-flash image can become the board's: each component that it lists lies in the
// flash that the image fills, none over another or over the table itself, and where the board spares its
// boot block, none but a boot block wholly on its place. The date fix-up puts the boot block that the board
// keeps in the place of the image's: on that place and no larger, whatever the board's own table says of it.
// So a table sound as written is sound fixed up, and of the board's table only where it keeps its flash
// counts.
bool sound_for(const Board& board, Listed listed, const std::vector<Place>& table) {
    const u32 from = flash_kept_from(board, listed);
    const Place filled{0, from, board.image_size},
        own_table{0, from + board.table - board.base, kTableAreaSize};
    std::vector<Place> used;
    std::ranges::copy_if(table, std::back_inserter(used), [](const Place& place) { return place.size > 0; });
    for (std::size_t i = 0; i < used.size(); ++i) {
        const Place& place = used[i];
        if (!inside(place, filled) || overlap(place, own_table)) return false;
        const bool kept_boot_block = place.type == boot_block && inside(place, board.boot);
        if (board.in_recovery && overlap(place, board.boot) && !kept_boot_block) return false;
        for (std::size_t j = i + 1; j < used.size(); ++j)
            if (overlap(place, used[j])) return false;
    }
    return true;
}

// Where a user relies on a run to be taken: a sound image on a board whose table lists its boot block at its
// place, a firmware upgrade whatever the table says of the boot block, and a whole flash whose table is sound
// for the board, whatever the board's table says of its boot block.
bool must_be_taken(const Board& board, Listed listed, const Story& story, const Image& image) {
    switch (story.kind) {
        case Kind::firmware_record: return listed != Listed::nothing;
        case Kind::boot_block_record: return !board.in_recovery && listed == Listed::at_its_place;
        case Kind::other_record: return listed == Listed::at_its_place;
        case Kind::whole_flash: return sound_for(board, listed, image.table);
    }
    return false;
}

// One upgrade on a fresh machine whose board's table lists its boot block so.
void upgrade_and_check(const Board& board, Listed listed, const Story& story, const Image& image,
                       bool fix_up_refused) {
    SCOPED_TRACE(board.name + ", whose table lists " + name_of(listed) + "; " + story.name +
                 (fix_up_refused ? "; the date fix-up's read refused" : ""));
    const std::string kFixUpRefused = ", fault = [{ opcode = 0x2B, nth = 2, status = 1 }]";
    Scenario scenario{one_board(board.attach, board.keys)};
    if (board.from_blank) {
        scenario.write_file(
            "boot", record(boot_block, board.family, kNew, contents(boot_block, board.boot.size, kNew)));
        scenario.run(upgrade::main, {"-qsilent", "-c0=boot"}, expect_success);
    }
    scenario.machine = one_board(board.attach, board.keys + (fix_up_refused ? kFixUpRefused : ""));
    scenario.write_file("f", image.file);
    std::string before;
    scenario.before_start = [&](sim::Machine& machine) {
        sim::Bytes& flash = machine.controllers[0].flash.contents();
        list(flash, board, listed);
        before.assign(flash.begin(), flash.end());
    };
    scenario.run(upgrade::main, {"-qsilent", "f"}, [&](User& user) {
        if (!user.printed("successfully programmed")) {
            EXPECT_FALSE(must_be_taken(board, listed, story, image)) << user.output();
            EXPECT_TRUE(user.exit_status() != 0 && !user.halted()) << user.output();
            EXPECT_TRUE(user.commands(0x21).empty()) << "stored";
            EXPECT_TRUE(flash_of(user) == before && (board.from_blank || flash_untouched(user)));
            return;
        }
        expect_success(user);
        EXPECT_TRUE(!fix_up_refused || user.printed("UpdateFlashDate failed\n"));
        const auto program = user.commands(0x2B).back();
        EXPECT_EQ(program.bytes[2], 1) << "the last command programs the flash";
        EXPECT_TRUE(sound_flash(board, before, flash_of(user), image.written, program.bytes[3] == 0));
    });
}

void PrintTo(const Board& board, std::ostream* os) { *os << board.name; }

class Flash : public testing::TestWithParam<Board> {};

TEST_P(Flash, HoldsWhatItsTableListsAfterEveryUpgrade) {
    const Board& board = GetParam();
    for (const Story& story : kStories) {
        const Image image = story.image(board);
        for (const Listed listed : kListings)
            for (const bool fix_up_refused : {false, true})
                if (can_list(board, listed) && (!fix_up_refused || story.kind == Kind::whole_flash))
                    upgrade_and_check(board, listed, story, image, fix_up_refused);
    }
}

std::string test_name(const testing::TestParamInfo<Board>& board) {
    std::string name;
    for (const char c : board.param.name)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(OfEveryBoardWithATable, Flash, testing::ValuesIn(kBoards), test_name);

}  // namespace
