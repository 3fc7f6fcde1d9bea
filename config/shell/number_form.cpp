/*
 * Runs a form with one field over and over until the number passes the checks or the user leaves
 * with Esc.
 */
#include "config/shell/number_form.h"

#include <algorithm>

#include "config/shell/boxes.h"
#include "screen/form.h"

namespace config {

std::optional<u32> number_form(std::string_view prompt, u64 preset, u32 minimum,
                               const std::function<bool(u32)>& acceptable) {
    constexpr int kDigits = 8;
    constexpr u64 kLargest = 99'999'999;
    // The field has eight digits, so a preset of 150,000,000 is offered, and limits the entry, as
    // 99,999,999.
    preset = std::min(preset, kLargest);

    Window window{{16, 54, 5, 21}, Look::normal, Border::twin};
    window.heading(prompt);
    const Window help =
        show_help_line("Type a value less than or equal to the default value shown and hit <ENTER>");
    for (;;) {
        // Made anew each round, so a refused entry gives way to the preset.
        screen::Field field{2, 5, kDigits, screen::Field::Kind::digits, std::to_string(preset)};
        if (!run_form(window, field)) return std::nullopt;
        const auto value = static_cast<u32>(field.number());
        if (!field.text.empty() && value >= minimum && value <= preset && (!acceptable || acceptable(value)))
            return value;
        platform::beep();
    }
}

}  // namespace config
