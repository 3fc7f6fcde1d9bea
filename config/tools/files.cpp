/*
 * Asks for a file name and a go-ahead, tries a floppy drive if one is named, and writes a finished
 * text in one go. Each step of the asking can end it, and all such ends give the caller the same
 * empty result. save_file tells the user of success or failure itself and returns nothing, so
 * callers have no outcome to handle.
 */
#include "config/tools/files.h"

#include <cctype>

#include "config/shell/boxes.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "screen/form.h"

namespace config {
namespace {

std::optional<std::string> ask_file_name(std::string_view title) {
    constexpr int kLongestName = 35;
    const Window help = show_help_line("Type a file name and press <ENTER>");
    Window window{{17, 32, 5, 43}, Look::normal, Border::twin};
    window.write(0, 13, title);
    window.rule(1);
    screen::Field field{2, 2, kLongestName, screen::Field::Kind::text, ""};
    if (!run_form(window, field)) return std::nullopt;
    return field.text;
}

// The sector's contents are dropped; only whether it could be read matters.
bool floppy_read_boot(u8 drive) {
    std::array<u8, 512> sector;
    return platform::read_boot_sector(drive, sector);
}

// Asking the BIOS first keeps DOS from writing its own complaint over the screen.
bool floppy_ready(const std::string& name) {
    constexpr int kTries = 3;  // the motor may still be starting
    // A name without a colon names no drive and is not tried. Past this test the name has at least
    // one character, so front() is valid.
    if (name.find(':') == std::string::npos) return true;
    const int letter = std::toupper(static_cast<u8>(name.front()));
    if (letter != 'A' && letter != 'B') return true;
    // The BIOS numbers floppy drives from 0, so a name that begins with b: tries drive 1.
    for (int i = 0; i < kTries; ++i)
        if (floppy_read_boot(static_cast<u8>(letter - 'A'))) return true;
    message_box("Drive not ready.");
    return false;
}

}  // namespace

std::optional<std::string> ask_for_file(std::string_view question, std::string_view help) {
    const auto name = ask_file_name("Enter File Name");
    // The order matters: the drive is tried only after a YES, so a refusal never waits on a
    // floppy.
    return name && ask_yes_no(question, help) && floppy_ready(*name) ? name : std::nullopt;
}

std::optional<std::string> ask_output_file() {
    return ask_for_file("Existing File, if any will be overwritten !",
                        "Choose YES to proceed with backup, NO or <ESC> to Previous Menu.");
}

void save_file(const std::string& name, const FileKind& kind, std::string_view contents) {
    auto file = platform::File::open(name, kind.mode);
    if (!file) return message_box(kind.cannot_open);
    Window busy = show_help_line(kind.saving);
    file->write(contents);
    // Closed before the closing message, so that success is announced only once close has reported
    // it.
    const bool saved = file->close();
    platform::delay_ms(kFilePauseMs);
    busy.close();
    wait_with_help_line(saved ? kind.saved : "Error in writing to file. Press any key to continue.");
}

}  // namespace config
