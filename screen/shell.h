// The pieces of the screen that both menu programs have alike: four rows of title, the work window
// below them, the help line at the bottom, and the YES/NO box.
#pragma once

#include <optional>

#include "screen/keys.h"
#include "screen/window.h"

namespace screen {

Window open_title_window();
Window open_work_window();
Window open_work_window(std::string_view title);  // centred on its first row
Window show_help_line(std::string_view text);
void setup_message_window();

// These two pass key bindings by.
void flush_keys();
Key wait_key();

// Shows the help line until a key is pressed; keys typed ahead do not count.
void wait_with_help_line(std::string_view text);

// The same under a message: "Press any key to continue", and a beep.
void wait_for_acknowledgement();

struct YesNoBox {
    int top_row = 17;  // it always ends on row 23
    bool start_on_yes = false;
    bool letters = false;  // Y and N answer too
};

// No value after Esc.
std::optional<bool> ask(std::string_view question, std::string_view help, YesNoBox box);

}  // namespace screen
