/*
 * Shows the bad blocks found on a tested device and can save the same text to a file.
 * offer_bad_block_tables repeats its question, takes a position from ask_position, looks up that
 * device's slot and passes its list to show_bad_blocks. There table_text builds the lines once;
 * the window and the file both use them, so the saved copy matches the screen.
 */
#include "diag/device_tests/viewer.h"

#include "diag/access/controller_table.h"
#include "diag/devices/scan.h"
#include "diag/shell/boxes.h"
#include "platform/format.h"
#include "screen/form.h"

namespace diag {
namespace {

using namespace platform;
using namespace screen;

using Lines = std::vector<std::string>;
// Must equal the number of lines table_text puts before the blocks: show_bad_blocks finds block n
// at lines[kHeaderLines + n].
constexpr int kHeaderLines = 5;

Lines table_text(Position at, std::span<const u32> blocks) {
    const DEV_INFO& device = device_at(at);
    Lines lines{format("Channel  : %x", at.channel), format("Target   : %x", at.target),
                "Vendor   : " + device.vendor, format("Size     : %u MB", device.size_mb()),
                format("Entries  : %zu", blocks.size())};
    for (const u32 block : blocks) lines.push_back(format("Block # = %9.9u", block));
    return lines;
}

// False if the file cannot be opened, or if closing it reports an earlier write as failed; the
// single writes give no result.
bool write_table(const std::string& name, const Lines& lines) {
    auto file = File::open(name, File::Mode::write_text);
    if (!file) return false;
    const Window help = show_help_line(" Saving the file to the disk");
    // The separator goes in front and is empty for the first line, so the file ends without a
    // newline.
    for (const char* separator = ""; const std::string& line : lines) {
        file->write(separator + line);
        separator = "\n";
    }
    return file->close();
}

void save_bad_blocks(Position at, const Lines& lines) {
    Window form{{21, 25, 3, 30}, Look::normal, Border::twin};
    form.write(0, 1, "Filename : ");
    // Hexadecimal keeps the extension short: channel 1, target 10 gives BADBLOCK.1a.
    Field name{0, 12, 12, Field::Kind::text, format("BADBLOCK.%x%x", at.channel, at.target)};
    if (run_form(form, name) && !write_table(name.text, lines)) message_box(kFileError);
}

void scroll_until_left(Window& list) {
    const Window help =
        show_help_line("Use the cursor keys for viewing the table, press <ESC> to previous menu");
    for (Key key; (key = wait_key()) != kEsc && key != '\'';) {
        // The page keys move by one line, just as the arrows do.
        if (key == kUp || key == kPageUp) list.scroll_to(list.top() - 1);
        if (key == kDown || key == kPageDown) list.scroll_to(list.top() + 1);
    }
}

void show_bad_blocks(Position at, std::span<const u32> blocks) {
    const Lines lines = table_text(at, blocks);
    const int entries = static_cast<int>(blocks.size());
    const Window work = open_work_window();
    Window frame{{7, 25, 15, 30}, Look::normal, Border::twin};
    for (int row = 0; row < kHeaderLines; ++row) frame.write(row, 1, lines[row]);
    frame.rule(kHeaderLines);
    Window list{{14, 27, 6, 21}, Look::normal, Border::none, entries};
    for (int row = 0; row < entries; ++row) list.write(row, 0, lines[kHeaderLines + row]);

    scroll_until_left(list);
    if (ask_yes_no(" Would you like to save the data to a file ?",
                   " Select YES to save, NO to skip the operation", {.start_on_yes = true}))
        save_bad_blocks(at, lines);
}

// The presets are just out of range, so that both must be typed.
std::optional<Position> ask_position() {
    const CLTR& c = current_controller();
    Window form{{18, 40, 4, 20}, Look::normal, Border::twin};
    form.write(0, 1, "Channel : ");
    form.write(1, 1, "Target  : ");
    Field fields[] = {{0, 11, 1, Field::Kind::digits, std::to_string(c.channel)},
                      {1, 11, 2, Field::Kind::digits, std::to_string(c.target)}};
    // The fields live outside the loop, so a rejected entry is still there to correct.
    while (run_form(form, fields)) {
        const Position at{static_cast<int>(fields[0].number()), static_cast<int>(fields[1].number())};
        // Both limits are counts, so with 2 channels only 0 and 1 pass. device_at later indexes
        // its table with this position unchecked.
        if (at.channel < c.channel && at.target < c.target) return at;
        message_box(at.channel >= c.channel ? " Invalid Channel Number" : " Invalid Target Number");
    }
    return std::nullopt;
}

}  // namespace

void offer_bad_block_tables(const TestSlots& test_slots) {
    while (ask_yes_no(" Would you like to view the Bad Block Table ?", "Select YES to view, NO to skip ",
                      {.start_on_yes = true})) {
        const auto at = ask_position();
        // Leaving the form goes back to the question, not out of the loop.
        if (!at) continue;
        const auto tested = test_slots.find(*at);
        if (tested == test_slots.end() || tested->second.bad_blocks.listed().empty()) {
            message_box("No Bad Block Entries Available for the Current SCSI device");
        } else {
            show_bad_blocks(*at, tested->second.bad_blocks.listed());
        }
    }
}

}  // namespace diag
