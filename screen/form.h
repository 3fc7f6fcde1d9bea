// Input fields in a window.
#pragma once

#include <span>
#include <string>

#include "screen/window.h"

namespace screen {

struct Field {
    enum class Kind { text, digits };

    int row, column, width;
    Kind kind;
    std::string text;  // the preset, then whatever the user has made of it

    u64 number() const;  // 0 for an empty field
};

// Enter moves on to the next field and ends the form on the last one (true). Esc ends it at once (false),
// with the fields as they stand. The first character typed into a field replaces its preset.
bool run_form(Window& window, std::span<Field> fields);
bool run_form(Window& window, Field& field);

}  // namespace screen
