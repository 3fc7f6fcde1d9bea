/*
 * Shows the help file of the current topic in a scrolling window when F1 is pressed. HelpTopic
 * objects set that topic for their scope, and the file is looked up at the moment of the key
 * press, so the help follows the innermost scope.
 */
#include "config/shell/help.h"

#include <algorithm>
#include <utility>

#include "config/shell/boxes.h"
#include "platform/files.h"
#include "screen/browser.h"

namespace config {
namespace {

Topic help_topic = Topic::main_menu;

// In the order of Topic; the last topic has none.
constexpr const char* help_files[] = {"main.hlp", "auto.hlp", "neew.hlp", "view.hlp", "rbld.hlp", "init.hlp",
                                      "chck.hlp", "tols.hlp", "sela.hlp", "advf.hlp", "diag.hlp"};

std::optional<std::string> read_help() {
    const auto index = static_cast<std::size_t>(help_topic);
    // Topic::add_capacity is 11 and the list holds 11 names, 0 to 10, so this check catches it.
    if (index >= std::size(help_files)) return std::nullopt;
    // The name alone is tried before the program's own folder.
    if (auto text = platform::read_text_file(help_files[index])) return text;
    return platform::read_text_file(platform::program_folder() + help_files[index]);
}

}  // namespace

// Nested scopes must end in reverse order, as each destructor puts back the topic that its
// constructor found.
HelpTopic::HelpTopic(Topic topic) : outer_{std::exchange(help_topic, topic)} {}
HelpTopic::~HelpTopic() { help_topic = outer_; }

void show_help() {
    const auto text = read_help();
    if (!text)
        return message_box("Help file does not exist for this option. Press any key to return to menu.");

    const int lines = 1 + static_cast<int>(std::ranges::count(*text, '\n'));
    Window window{{4, 0, 20, 80}, Look::normal, Border::single, lines};
    std::string_view rest = *text;
    for (int row = 0; row < lines; ++row) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        window.put(row, 0, line, Look::normal);
        // The last line has no newline after it; the min keeps the cut from running past the end
        // of the text.
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    }
    const Window help =
        show_help_line("Use the Arrow, pgup & pgdn keys to browse help text area. Press Esc to quit");
    // The screen underneath may have keys of its own, or have switched the arrows off.
    const auto arrows = screen::bind_arrow_keys(nullptr);
    const screen::KeyBinding no_views[] = {
        {platform::kF2, nullptr}, {platform::kF3, nullptr}, {platform::kF4, nullptr}};
    flush_keys();
    browse(window);
    flush_keys();
}

screen::KeyBinding install_help_key() { return {platform::kF1, show_help}; }

}  // namespace config
