// The questions and messages of every screen, and the stop after a failure that cannot be survived.
#pragma once

#include "platform/format.h"
#include "screen/menu.h"
#include "screen/shell.h"

namespace config {

using platform::format;
using screen::Border;
using screen::flush_keys;
using screen::Look;
using screen::Menu;
using screen::MenuResult;
using screen::open_work_window;
using screen::show_help_line;
using screen::staying;
using screen::wait_key;
using screen::wait_with_help_line;
using screen::Window;

// Texts that several screens use.
inline constexpr const char* kMenuHelp =
    "Use Cursor keys for selection, hit <ENTER> to select, <ESC> to Previous Menu";
inline constexpr const char* kNotResponding =
    "Adapter not responding to commands. Cannot proceed further. Verify setup and try again.";
inline constexpr const char* kNotSupportedByFirmware =
    "This option is not supported by the current Firmware version of the controller.";
inline constexpr const char* kConfigWriteError = "Error occured in writing the configuration";
inline constexpr const char* kReadingConfiguration = "Reading configuration from FLASH, please wait ...";
inline constexpr const char* kSavingConfiguration = "Saving configuration, please wait ...";
inline constexpr const char* kStartingDrives = "Starting drive(s). Please wait.";

// The action of a menu item that does something and then closes its menu.
inline auto closing(auto action) {
    return [action] {
        action();
        return MenuResult::close;
    };
}

void paint_screen();

// The cursor starts on NO, and Esc answers NO.
bool ask_yes_no(std::string_view question, std::string_view help, bool start_on_yes = false);
bool ask_yes_no_top(std::string_view question, std::string_view help);  // with room for a long question

enum class Answer { yes, no, escape };
Answer ask_yes_no_or_escape(std::string_view question, std::string_view help);

void message_box(std::string_view text);  // waits for a key

// These halt the machine.
[[noreturn]] void fatal_box(std::string_view text);
[[noreturn]] void reboot_box();

}  // namespace config
