/*
 * Builds the common screen parts out of windows: title on rows 0 to 3, work area on 4 to 23, help
 * line on 24. The open and show functions hand the window to the caller, and it stays on screen as
 * long as the caller keeps it. ask() stacks a frame, a help line and a menu, which all go when it
 * returns.
 */
#include "screen/shell.h"

#include "screen/menu.h"

namespace screen {

using platform::kScreenColumns;

Window open_title_window() { return {{0, 0, 4, kScreenColumns}, Look::banner, Border::twin}; }
Window open_work_window() { return {{4, 0, 20, kScreenColumns}, Look::normal}; }

Window open_work_window(std::string_view title) {
    Window window = open_work_window();
    window.centre(0, title);
    return window;
}

Window show_help_line(std::string_view text) {
    Window line{{24, 0, 1, kScreenColumns}, Look::banner};
    line.centre(0, text);
    return line;
}

void setup_message_window() { place_message_window({18, 10, 6, 60}); }

void flush_keys() { platform::discard_keys(); }
Key wait_key() { return platform::read_key(); }

void wait_with_help_line(std::string_view text) {
    const Window help = show_help_line(text);
    flush_keys();
    wait_key();
}

void wait_for_acknowledgement() {
    platform::beep();
    wait_with_help_line("Press any key to continue");
}

std::optional<bool> ask(std::string_view question, std::string_view help, YesNoBox box) {
    constexpr int kMenuRow = 21, kLetter = 9;
    // The height makes the last row 23 for any top row: from 17 it is 21 + 3 - 17 = 7 rows. The
    // rule then falls on inner row 2, screen row 20, just above the menu.
    Window frame{{box.top_row, 52, kMenuRow + 3 - box.top_row, 25}, Look::normal, Border::twin};
    frame.write(0, 0, question);
    frame.rule(kMenuRow - 2 - box.top_row);
    const Window help_line = show_help_line(help);

    Menu menu{Window{{kMenuRow, 53, 2, 23}, Look::normal}};
    // The order matters: the result below takes item 1 as yes. Both words start at column 9, where
    // the hotkey letter is looked for.
    for (const char* const answer : {"         NO          ", "         YES         "})
        menu.add({answer, [] { return MenuResult::close; }, "", box.letters ? kLetter : MenuItem::kNoHotkey});
    flush_keys();
    const bool answered = menu.run(box.start_on_yes ? 1 : 0);
    flush_keys();
    return answered ? std::optional{menu.current() == 1} : std::nullopt;
}

}  // namespace screen
