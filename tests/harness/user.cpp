/*
 * Turns a story's actions into turns of the program and reads the results back from the shared
 * `stage`. An action queues keys or sets a flag there and then calls `stage.resume()`, which
 * returns once the program waits for a key, is paused or has ended, so the cells, output and
 * commands read afterwards stand still. Menu actions steer by the screen: they press Down until
 * the cells with the cursor look show what is wanted.
 */
#include "tests/harness/user.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/format.h"
#include "tests/harness/stage.h"

namespace harness {
namespace {

using platform::kScreenRows;
using platform::Look;

// Bounds the presses of Down, so that a menu whose cursor goes round without meeting the item ends
// in a failure and not in an endless loop.
constexpr int kMostItems = 80;

// The reason is reported here, at the story's own line, so `give_up` gets an empty one. Neither
// returns, and callers need no value after it.
[[noreturn]] void fail(const std::source_location& where, const std::string& reason) {
    ADD_FAILURE_AT(where.file_name(), where.line()) << reason;
    stage.give_up("");
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Nothing but blanks lies between the part and the row's end or a window's border, on the sides asked for.
bool stands_alone(std::string_view row, std::string_view part, bool on_the_left, bool on_the_right) {
    // Rows are UTF-8, where each byte of a character outside ASCII has its top bit set, so a
    // border counts as an edge. `npos` means that only blanks were found.
    const auto is_edge = [&](std::size_t at) { return at == std::string_view::npos || row[at] & 0x80; };
    for (std::size_t at = row.find(part); at != std::string_view::npos; at = row.find(part, at + 1)) {
        // `at == 0` has to come first: `at - 1` would wrap round to `npos` and the search would
        // cover the whole row.
        const bool left = !on_the_left || at == 0 || is_edge(row.find_last_not_of(' ', at - 1));
        if (left && (!on_the_right || is_edge(row.find_first_not_of(' ', at + part.size())))) return true;
    }
    return false;
}

// The row has all of the text, or ends in its first words and the rows below go on with the rest.
bool wraps_from(std::span<const std::string> rows, std::string_view text, bool continued = false) {
    if (rows.empty()) return false;
    // On the first row the text may start anywhere; a continued row must start with it. What
    // follows the end of the text does not matter.
    if (stands_alone(rows[0], text, continued, false)) return true;
    // "three and four" over the rows "three and" and "four": the cut after "three" fails because
    // "and" follows it, the cut after "and" fits, and "four" must then start the next row.
    // Searching from 1 keeps a leading blank from giving an empty first part.
    for (std::size_t cut = text.find(' ', 1); cut != std::string_view::npos; cut = text.find(' ', cut + 1)) {
        // If these words are not in the row, no longer beginning of the text can be.
        if (!contains(rows[0], text.substr(0, cut))) return false;
        if (!stands_alone(rows[0], text.substr(0, cut), continued, true)) continue;
        const std::size_t rest = text.find_first_not_of(' ', cut);
        if (rest == std::string_view::npos || wraps_from(rows.subspan(1), text.substr(rest), true))
            return true;
    }
    return false;
}

// The grid's target numbers stand at its left, beside the cursor or one row lower.
bool cursor_on_device(int channel, int target) {
    // The number takes columns 3 and 4 of a row, padded as `%2d` pads it.
    const auto label = [](int row) {
        return std::string{char(stage.cells[row][3].character), char(stage.cells[row][4].character)};
    };
    // The last row is left out because the label may be read from the row below. Channel 2 is
    // looked up in column 7 + 9 * 2 = 25.
    for (int row = 0; row + 1 < kScreenRows; ++row)
        if (stage.cells[row].at(7 + 9 * channel).look == Look::cursor)
            return (label(row) == "  " ? label(row + 1) : label(row)) == platform::format("%2d", target);
    return false;
}

}  // namespace

void User::press(platform::Key key, int times) {
    for (int i = 0; i < times; ++i) {
        // Each key gets a turn of its own, so the program has reacted to one before the next is
        // queued.
        stage.keys.push_back(key);
        stage.resume();
    }
}

void User::press_ahead(std::initializer_list<platform::Key> keys) {
    stage.keys.insert(stage.keys.end(), keys);
    stage.resume();
}

void User::type(std::string_view text) {
    // Without the cast, a byte above 0x7F would become a negative key where `char` is signed.
    for (const char character : text) press(static_cast<u8>(character));
}

void User::end_input() {
    stage.input_ended = true;
    stage.resume();
}

void User::choose(std::string_view item, Where where) {
    // Stops early when the program has ended or no cell has the cursor look, as Down cannot help
    // then. The item under the cursor is tried before any move, and of several that contain the
    // text the first one met is taken.
    for (int i = 0; i < kMostItems && !stage.exit_status && !text_in(Look::cursor).empty(); ++i) {
        if (contains(text_in(Look::cursor), item)) return press(platform::kEnter);
        press(platform::kDown);
    }
    fail(where, "No item to choose with \"" + std::string{item} + '"');
}

void User::pick_device(int channel, int target, Where where) {
    for (int i = 0; i < kMostItems && !stage.exit_status && !text_in(Look::cursor).empty(); ++i) {
        if (cursor_on_device(channel, target)) return press(platform::kEnter);
        press(platform::kDown);
    }
    fail(where, platform::format("Device %d:%d cannot be picked", channel, target));
}

void User::pause_when(std::function<bool()> condition) { stage.pause_condition = std::move(condition); }
void User::resume() { stage.resume(); }
void User::pass_time(u32 seconds) { machine().pc.clock.advance(seconds * sim::kSecond); }

bool User::shows(std::string_view text) const {
    std::vector<std::string> rows;
    for (int i = 0; i < kScreenRows; ++i) rows.push_back(row(i));
    for (int i = 0; i < kScreenRows; ++i)
        if (wraps_from(std::span{rows}.subspan(i), text)) return true;
    return false;
}

void User::see(std::string_view text, Where where) const {
    if (!shows(text)) fail(where, "The screen does not show \"" + std::string{text} + '"');
}

void User::see_no(std::string_view text, Where where) const {
    if (shows(text)) fail(where, "The screen shows \"" + std::string{text} + '"');
}

std::string User::screen() const { return plain_text(stage.cells, host::Encoding::utf8); }

std::string User::row(int row) const {
    std::string text;
    // A glyph may take several bytes, so an offset in this text is not a column; `cell` goes by
    // column.
    for (const platform::Cell cell : stage.cells.at(row))
        append_glyph(text, cell.character, host::Encoding::utf8);
    return text;
}

std::string User::text_in(Look look) const {
    std::string text;
    for (const host::CellRow& row : stage.cells)
        for (const platform::Cell cell : row)
            if (cell.look == look) append_glyph(text, cell.character, host::Encoding::utf8);
    return text;
}

platform::Cell User::cell(int row, int column) const { return stage.cells.at(row).at(column); }

const std::string& User::output() const { return stage.output; }
bool User::printed(std::string_view text) const { return contains(stage.output, text); }
std::optional<int> User::exit_status() const { return stage.exit_status; }
bool User::halted() const { return stage.halted; }

const std::string& User::complaint() {
    stage.complaint_read = true;
    return stage.complaint;
}

sim::Machine& User::machine() const {
    if (!stage.machine) stage.give_up("The machine was not switched on.");
    return *stage.machine;
}

sim::Controller& User::controller(std::size_t index) const { return machine().controllers.at(index); }
const std::vector<host::TracedCommand>& User::commands() const { return stage.commands; }

// Returns a copy, whereas the list without an opcode is a reference that shows later commands too.
std::vector<host::TracedCommand> User::commands(u8 opcode) const {
    std::vector<host::TracedCommand> matching;
    std::ranges::copy_if(stage.commands, std::back_inserter(matching),
                         [&](const auto& c) { return c.opcode() == opcode; });
    return matching;
}

}  // namespace harness
