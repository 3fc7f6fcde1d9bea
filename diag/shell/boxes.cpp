/*
 * Puts up the messages, questions and menus that the program shows. message_box and fatal_box
 * share show_message and differ in what follows: a wait for the user or a halt. The wrappers round
 * ask and menu.run settle what an unanswered question means and which waiting keys are dropped.
 */
#include "diag/shell/boxes.h"

#include "platform/process.h"

namespace diag {
namespace {

using namespace screen;

// The box is wider than the 40 characters reckoned to a line, which leaves room for wrapping at words.
Window show_message(std::string_view text) {
    constexpr int kLineLength = 40;
    const int length = static_cast<int>(text.size());
    // 40 characters take 1 line, 41 take 2 and 80 are given 3; the border adds 2 rows.
    const int lines = length <= kLineLength ? 1 : length / kLineLength + 1;
    Window box{{16, 15, lines + 2, 50}, Look::alert, Border::twin};
    box.write(0, 0, text);
    return box;
}

}  // namespace

void message_box(std::string_view text) {
    const Window box = show_message(text);
    wait_for_acknowledgement();
}

void fatal_box(std::string_view text) {
    const Window box = show_message(text);
    const Window help = show_help_line("FATAL ERROR !!. Cannot continue. <RESET> system to restart.");
    platform::halt(platform::Outcome::failed);
}

void reboot_box() {
    Window box{{12, 25, 4, 30}, Look::normal, Border::twin};
    box.centre(0, "Please RESET the system");
    box.centre(1, "HARD Reset ONLY");
    platform::halt(platform::Outcome::finished);
}

Window show_warning(std::string_view text) {
    Window box{{5, 20, 8, 40}, Look::banner, Border::twin};
    box.centre(0, "!!!WARNING!!!");
    box.centre(1, text);
    return box;
}

bool ask_yes_no(std::string_view question, std::string_view help, YesNoBox box) {
    // Set here whatever the caller passed in box.
    box.letters = true;
    return ask(question, help, box).value_or(false);
}

bool run_menu(Menu& menu, std::string_view help) {
    const Window help_line = show_help_line(help);
    // Drops keys pressed before the menu opens; the second flush drops those that would reach the
    // next screen.
    flush_keys();
    const bool closed_by_an_item = menu.run();
    flush_keys();
    return closed_by_an_item;
}

}  // namespace diag
