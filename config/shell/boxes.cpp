/*
 * Puts up the questions and messages as windows over the current screen. A message box or help
 * line lives in a local Window and stays up as long as that object does, so it must be named and
 * held until the user has answered or the machine has halted.
 */
#include "config/shell/boxes.h"

#include "platform/process.h"

namespace config {
namespace {

Window show_message(std::string_view text) {
    Window box{{19, 0, 4, 80}, Look::alert, Border::twin};
    box.write(0, 0, text);
    return box;
}

}  // namespace

void paint_screen() {
    const Window background{{0, 0, platform::kScreenRows, platform::kScreenColumns}, Look::normal};
    const Window panel{{7, 10, 11, 60}, Look::normal, Border::twin};
}

bool ask_yes_no(std::string_view question, std::string_view help, bool start_on_yes) {
    return screen::ask(question, help, {.start_on_yes = start_on_yes}).value_or(false);
}

bool ask_yes_no_top(std::string_view question, std::string_view help) {
    return screen::ask(question, help, {.top_row = 13}).value_or(false);
}

Answer ask_yes_no_or_escape(std::string_view question, std::string_view help) {
    // Here Esc must stay apart from NO, so the empty optional is tested before its value is read.
    const std::optional<bool> answered = screen::ask(question, help, {});
    return !answered ? Answer::escape : *answered ? Answer::yes : Answer::no;
}

void message_box(std::string_view text) {
    const Window box = show_message(text);
    screen::wait_for_acknowledgement();
}

// The halt does not return, so both windows stay on the screen.
void fatal_box(std::string_view text) {
    const Window box = show_message(text);
    const Window help = show_help_line("FATAL ERROR !!. Cannot continue. RESET system to restart");
    platform::halt(platform::Outcome::failed);
}

void reboot_box() {
    Window box{{12, 25, 4, 30}, Look::normal, Border::twin};
    box.centre(0, "Please REBOOT the System");
    box.centre(1, "HARD reset ONLY");
    const Window help = show_help_line("");
    platform::halt(platform::Outcome::failed);
}

}  // namespace config
